// Base64 on OpenSSL's block coder.
#include "nakama/Base64.h"

#include <openssl/evp.h>

#include <vector>

namespace nakama {

std::string Base64Encode(std::string_view bytes) {
  // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
  // writes: 4 bytes need 8 + 1.
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  const int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
}

std::string Base64UrlEncode(std::string_view bytes) {
  std::string out = Base64Encode(bytes);
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return out;
}

// Brings both alphabets to the standard one and rebuilds the padding, since EVP_DecodeBlock takes
// only whole groups of four.
std::optional<std::string> Base64UrlDecode(std::string_view text) {
  std::string standard;
  standard.reserve(text.size() + 3);
  for (char c : text) {
    if (c == '-') {
      standard.push_back('+');
    } else if (c == '_') {
      standard.push_back('/');
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '/' || c == '=') {
      standard.push_back(c);
    } else {
      return std::nullopt;
    }
  }
  while (!standard.empty() && standard.back() == '=') standard.pop_back();
  // One character left over holds six bits, too few for a byte, so no input encodes to such a
  // length.
  if (standard.size() % 4 == 1) return std::nullopt;
  // The outer remainder turns 4 into 0 for a length that is already whole; 3 characters get one
  // '='.
  const std::size_t padding = (4 - standard.size() % 4) % 4;
  standard.append(padding, '=');
  // Three bytes for each group, padding included: "TWE=" decodes to 3 bytes, and taking off 1 for
  // the padding leaves "Ma".
  std::vector<unsigned char> out(standard.size() / 4 * 3 + 1);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(standard.data()),
                                static_cast<int>(standard.size()));
  if (n < 0) return std::nullopt;
  // The block coder counts the padding as zero bytes.
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n) - padding);
}

}  // namespace nakama
