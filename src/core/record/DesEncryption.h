// The Triple-DES cipher of the encrypted files, made from a password.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "savefile/TripleDes.h"

namespace game {

class DesEncryption {
 public:
  static constexpr int32_t KeyLength = 24;
  static constexpr int32_t IVLength = 8;

  // Key: the password extended with '0' to 24 characters, its first 24; IV: likewise its first 8.
  // Each character is one byte of its ASCII code, '?' for any other character.
  explicit DesEncryption(const std::string& password);

  // CBC with PKCS7 padding; each call runs a fresh transform over the whole input.
  std::vector<uint8_t> Encrypt(std::span<const uint8_t> data) const;
  // Throws store::StoreError (Decrypt) for data of another password, damaged or cut.
  std::vector<uint8_t> Decrypt(std::span<const uint8_t> data) const;

  const std::array<uint8_t, KeyLength>& Key() const { return _algorithm->Key(); }
  const std::array<uint8_t, IVLength>& IV() const { return _algorithm->Iv(); }

 private:
  std::unique_ptr<store::TripleDes> _algorithm;
};

}  // namespace game
