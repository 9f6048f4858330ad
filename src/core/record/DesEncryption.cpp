// Key and IV from the password, then Triple DES.
#include "core/record/DesEncryption.h"

#include <openssl/crypto.h>

namespace game {

namespace {

// The password's characters (UTF-8 code points; an invalid byte is one character), padded with
// '0' and cut to `N`, each as its ASCII byte or '?'.
template <std::size_t N>
std::array<uint8_t, N> PasswordBytes(const std::string& password) {
  std::array<uint8_t, N> out{};
  out.fill('0');
  std::size_t chars = 0;
  for (std::size_t i = 0; i < password.size() && chars < N; ++chars) {
    const auto b = static_cast<uint8_t>(password[i]);
    if (b < 0x80) {
      out[chars] = b;
      ++i;
      continue;
    }
    out[chars] = '?';
    const std::size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    std::size_t k = 1;
    while (k < length && i + k < password.size() &&
           (static_cast<uint8_t>(password[i + k]) & 0xC0) == 0x80)
      ++k;
    i += k == length ? length : 1;
  }
  return out;
}

}  // namespace

DesEncryption::DesEncryption(const std::string& password) {
  auto key = PasswordBytes<KeyLength>(password);
  auto iv = PasswordBytes<IVLength>(password);
  _algorithm = std::make_unique<store::TripleDes>(key, iv);
  OPENSSL_cleanse(key.data(), key.size());
  OPENSSL_cleanse(iv.data(), iv.size());
}

std::vector<uint8_t> DesEncryption::Encrypt(std::span<const uint8_t> data) const {
  return _algorithm->Encrypt(data);
}

std::vector<uint8_t> DesEncryption::Decrypt(std::span<const uint8_t> data) const {
  return _algorithm->Decrypt(data);
}

}  // namespace game
