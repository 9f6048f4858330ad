// A small strict UTF-8 decoder and encoder.
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Stands in for bytes that do not decode and for values that cannot be encoded, so neither
// direction reports an error.
constexpr char32_t kReplacement = U'\uFFFD';

// Decodes one character at `i`, moving `i` past it.
char32_t Next(std::string_view s, std::size_t& i) {
  // Needs `i` to be below s.size(). Each path moves `i` by at least one byte, which is what ends
  // the callers' loops.
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t length = 0;
  char32_t value = 0;
  // The smallest value that needs this many bytes. It catches overlong forms: C0 80 gives 0, below
  // 0x80, so it reads as U+FFFD.
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    // A continuation byte with no lead, or F8 and above, costs one byte.
    ++i;
    return kReplacement;
  }
  std::size_t j = 1;
  for (; j < length; ++j) {
    if (i + j >= s.size()) break;
    const auto c = static_cast<unsigned char>(s[i + j]);
    if ((c & 0xC0) != 0x80) break;
    value = (value << 6) | (c & 0x3F);
  }
  if (j < length) {
    // Skips only the bytes that fitted, so the one that broke the sequence is read afresh: E2 82
    // 41 gives one U+FFFD and then 'A'.
    i += j;
    return kReplacement;
  }
  i += length;
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return kReplacement;
  }
  return value;
}

// The lead byte carries the length and the top bits, each later byte six more: U+00E9 becomes C3
// A9.
void Append(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::u32string Utf8::Decode(std::string_view bytes) {
  std::u32string out;
  // A character takes at least one byte, so this is enough without growing.
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) out += Next(bytes, i);
  return out;
}

std::string Utf8::Encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) Append(out, c);
  return out;
}

std::size_t Utf8::Utf16Length(std::string_view bytes) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < bytes.size();) units += Next(bytes, i) > 0xFFFF ? 2 : 1;
  return units;
}

// Copies the bytes as they stand, malformed ones included, each U+FFFD costing one unit. With 'a'
// followed by U+1F600 and a limit of 2, the costs are 1 and 2, so only "a" is kept.
std::string Utf8::TruncateUtf16(std::string_view bytes, std::size_t units) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t next = i;
    const std::size_t cost = Next(bytes, next) > 0xFFFF ? 2 : 1;
    if (used + cost > units) break;
    used += cost;
    i = next;
  }
  return std::string(bytes.substr(0, i));
}

}  // namespace engine
