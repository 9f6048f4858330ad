// UTF-8 to and from code points.
#include "text/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace text {

namespace {

// Converts between UTF-8 bytes and code points without ever failing. Decoding takes the length and
// first bits from the lead byte, gathers continuation bytes, then checks the finished value;
// encoding picks the byte count from the size of the value. Both directions share one test for
// valid code points and one replacement character.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

std::u32string Utf8::Decode(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80u) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0u) == 0xC0u) {
      length = 2;
      value = lead & 0x1Fu;
      // Smallest value that needs this length; C0 80 decodes to 0, falls below it and is rejected
      // as overlong.
      minimum = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
      length = 3;
      value = lead & 0x0Fu;
      minimum = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
      length = 4;
      value = lead & 0x07u;
      minimum = 0x10000;
    } else {
      // A stray continuation byte or a lead of F8 and above costs one byte, so decoding resumes
      // right after it.
      out.push_back(Replacement);
      ++i;
      continue;
    }
    std::size_t read = 1;
    while (read < length && i + read < bytes.size() &&
           IsContinuation(static_cast<unsigned char>(bytes[i + read]))) {
      // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
      value = (value << 6) | (static_cast<unsigned char>(bytes[i + read]) & 0x3Fu);
      ++read;
    }
    // A cut-off sequence is one bad character; the byte that cut it starts the next one.
    if (read < length || value < minimum || !IsScalarValue(value)) {
      out.push_back(Replacement);
    } else {
      out.push_back(value);
    }
    // Read is at least 1, so the loop always advances. E2 82 41 skips two bytes and then reads
    // 'A'.
    i += read;
  }
  return out;
}

std::string Utf8::Encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) {
    if (!IsScalarValue(c)) {
      c = Replacement;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // U+00E9 splits into 3 and 0x29, giving C3 A9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace text
