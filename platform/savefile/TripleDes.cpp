// DES-EDE3-CBC through OpenSSL's EVP interface (the default provider has it).
#include "savefile/TripleDes.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <string>

#include "savefile/StoreError.h"

namespace store {

namespace {

// Encrypts and decrypts whole buffers with one shared routine, Run, which differs only in the
// direction flag. Failures leave through Fail as StoreError, and the context is freed on every
// path by its unique_ptr.
struct ContextFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

[[noreturn]] void Fail(const std::string& what) {
  // Empties OpenSSL's per-thread error queue, so later calls do not pick up this failure.
  ERR_clear_error();
  throw StoreError(StoreErrorKind::Decrypt, what);
}

}  // namespace

TripleDes::TripleDes(const std::array<uint8_t, kKeySize>& key,
                     const std::array<uint8_t, kIvSize>& iv)
    : key_(key), iv_(iv) {}

TripleDes::~TripleDes() {
  OPENSSL_cleanse(key_.data(), key_.size());
  OPENSSL_cleanse(iv_.data(), iv_.size());
}

std::vector<uint8_t> TripleDes::Encrypt(std::span<const uint8_t> plain) const {
  return Run(plain, true);
}

std::vector<uint8_t> TripleDes::Decrypt(std::span<const uint8_t> cipher) const {
  // Padding makes even an empty plaintext one block long, so empty input cannot be a valid result
  // of Encrypt.
  if (cipher.empty() || cipher.size() % kBlockSize != 0)
    Fail("encrypted data of " + std::to_string(cipher.size()) +
         " bytes is not a whole number of blocks (a cut or damaged file)");
  return Run(cipher, false);
}

std::vector<uint8_t> TripleDes::Run(std::span<const uint8_t> input, bool encrypt) const {
  // OpenSSL counts in int; the margin of one block keeps the padded length within it too.
  if (input.size() > static_cast<std::size_t>(INT_MAX) - kBlockSize) Fail("data too large to encrypt");
  std::unique_ptr<EVP_CIPHER_CTX, ContextFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr, key_.data(), iv_.data(),
                                encrypt ? 1 : 0) != 1)
    Fail("Triple DES is not available");
  // Room for the padding block: encrypting 16 bytes yields 16 from the update and 8 from the final
  // call.
  std::vector<uint8_t> out(input.size() + kBlockSize);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(),
                       static_cast<int>(input.size())) != 1)
    Fail("Triple DES failed");
  int last = 0;
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
    // Wipes the plaintext already decrypted before the buffer is released.
    OPENSSL_cleanse(out.data(), out.size());
    Fail("the data does not decrypt: wrong password or damaged file");
  }
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace store
