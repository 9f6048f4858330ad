// Key and IV from the password, then Triple DES.
#include "core/record/DesEncryption.h"

#include <openssl/crypto.h>

#include "encoding/Utf8.h"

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
    const encoding::Utf8::Char c = encoding::Utf8::Read(password, i);
    out[chars] = c.value < 0x80 && c.valid() ? static_cast<uint8_t>(c.value) : '?';
    // A whole sequence is one character even when its value is not; a cut-off one gives up
    // only its lead byte.
    const bool whole = c.status == encoding::Utf8::Status::Valid || c.status == encoding::Utf8::Status::Malformed;
    i += whole ? c.length : 1;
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
