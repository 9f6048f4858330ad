// Triple DES in CBC mode with PKCS7 padding, on OpenSSL.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace store {

class TripleDes {
 public:
  static constexpr std::size_t kKeySize = 24;  // three 8-byte keys
  static constexpr std::size_t kIvSize = 8;
  static constexpr std::size_t kBlockSize = 8;

  TripleDes(const std::array<uint8_t, kKeySize>& key, const std::array<uint8_t, kIvSize>& iv);
  ~TripleDes();
  TripleDes(const TripleDes&) = delete;
  TripleDes& operator=(const TripleDes&) = delete;

  // Each call runs a fresh transform from the key and IV over the whole input. The result is
  // the input's length rounded up to the next multiple of 8 (a full block of padding when it is
  // one already).
  std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain) const;
  // Throws StoreError (Decrypt) when the input is empty or not whole blocks, or its padding does
  // not check out (another key, or damaged data).
  std::vector<uint8_t> Decrypt(std::span<const uint8_t> cipher) const;

  const std::array<uint8_t, kKeySize>& Key() const { return key_; }
  const std::array<uint8_t, kIvSize>& Iv() const { return iv_; }

 private:
  std::vector<uint8_t> Run(std::span<const uint8_t> input, bool encrypt) const;

  std::array<uint8_t, kKeySize> key_{};
  std::array<uint8_t, kIvSize> iv_{};
};

}  // namespace store
