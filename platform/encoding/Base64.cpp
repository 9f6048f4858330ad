// Base64, six bits at a time.
#include "encoding/Base64.h"

#include <array>
#include <cstdint>

namespace encoding {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

const char* Letters(Base64Alphabet alphabet) { return alphabet == Base64Alphabet::Url ? kUrl : kStandard; }

// Letter -> value, -1 for a byte outside the alphabet.
std::array<int8_t, 256> Values(const char* letters) {
  std::array<int8_t, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(letters[i])] = static_cast<int8_t>(i);
  return table;
}

}  // namespace

std::string Base64Encode(std::string_view bytes, Base64Alphabet alphabet) {
  const char* letters = Letters(alphabet);
  std::string out;
  // Four letters for each started group of three bytes, the exact padded size: 4 bytes give (4 +
  // 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  // Only the lowest `bits` bits are still to be written. Older ones stay above them and are masked
  // off or shifted out, which is harmless in an unsigned type.
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    acc = (acc << 8) | c;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(letters[(acc >> bits) & 0x3F]);
    }
  }
  // The last two or four bits are filled up with zeros on the right. For "M" (0x4D) the loop
  // writes 19, "T", and leaves 01, which becomes 010000, 16, "Q"; padding makes it "TQ==".
  if (bits > 0) out.push_back(letters[(acc << (6 - bits)) & 0x3F]);
  if (alphabet == Base64Alphabet::Standard) {
    while (out.size() % 4 != 0) out.push_back('=');
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text, Base64Alphabet alphabet) {
  static const std::array<int8_t, 256> kStandardValues = Values(kStandard);
  static const std::array<int8_t, 256> kUrlValues = Values(kUrl);
  const std::array<int8_t, 256>& values = alphabet == Base64Alphabet::Url ? kUrlValues : kStandardValues;
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // One letter holds six bits: a lone last letter cannot make a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed. An
    // '=' before the end has no value either and is refused.
    const int v = values[static_cast<unsigned char>(c)];
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

}  // namespace encoding
