// UTF-8 to and from code points.
#include "encoding/Utf8.h"

namespace encoding {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

// `at` must lie inside `bytes`; it is not checked. The returned length is at least 1, so loops
// that advance by it come to an end.
Utf8::Char Utf8::Read(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80u) return {lead, 1, Status::Valid};
  std::size_t length = 0;
  char32_t value = 0;
  // The smallest value that needs this length. It exposes overlong forms: C0 80 decodes to 0,
  // below 0x80, and is Malformed.
  char32_t minimum = 0;
  if ((lead & 0xE0u) == 0xC0u) {
    length = 2, value = lead & 0x1Fu, minimum = 0x80;
  } else if ((lead & 0xF0u) == 0xE0u) {
    length = 3, value = lead & 0x0Fu, minimum = 0x800;
  } else if ((lead & 0xF8u) == 0xF0u) {
    length = 4, value = lead & 0x07u, minimum = 0x10000;
  } else {
    // A stray continuation byte or a lead from F8 up: one byte is consumed, so reading resumes
    // right after it.
    return {Replacement, 1, Status::BadLead};
  }
  std::size_t read = 1;
  // E2 82 41 stops at 41 with two of three bytes read: the result is Replacement with length 2,
  // and "A" is read next.
  while (read < length && at + read < bytes.size() &&
         IsContinuation(static_cast<unsigned char>(bytes[at + read]))) {
    value = (value << 6) | (static_cast<unsigned char>(bytes[at + read]) & 0x3Fu);
    ++read;
  }
  // A cut-off sequence is one bad character; the byte that cut it starts the next one.
  if (read < length) return {Replacement, read, Status::CutOff};
  // Here the whole sequence is consumed: ED A0 80 gives the surrogate D800 and becomes one
  // Replacement, not three.
  if (value < minimum || !IsScalarValue(value)) return {Replacement, length, Status::Malformed};
  return {value, length, Status::Valid};
}

std::u32string Utf8::Decode(std::string_view bytes) {
  std::u32string out;
  // Enough for any input, as each code point uses up at least one byte.
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Char c = Read(bytes, i);
    out.push_back(c.value);
    i += c.length;
  }
  return out;
}

void Utf8::Append(std::string& out, char32_t c) {
  // Surrogates and values above 0x10FFFF have no UTF-8 form, so they are replaced, not dropped.
  if (!IsScalarValue(c)) c = Replacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // The top bits go into the lead and six into each byte after it: 20AC becomes E2 82 AC.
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

std::string Utf8::Encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) Append(out, c);
  return out;
}

bool Utf8::IsValid(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Char c = Read(bytes, i);
    if (!c.valid()) return false;
    i += c.length;
  }
  return true;
}

std::size_t Utf8::Utf16Length(std::string_view bytes) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const Char c = Read(bytes, i);
    // Code points above 0xFFFF take a surrogate pair in UTF-16. A bad sequence counts as the
    // Replacement that Decode would give for it.
    units += c.value > 0xFFFF ? 2 : 1;
    i += c.length;
  }
  return units;
}

std::string Utf8::TruncateUtf16(std::string_view bytes, std::size_t units) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const Char c = Read(bytes, i);
    const std::size_t cost = c.value > 0xFFFF ? 2 : 1;
    // Stops before a character that does not fit whole, so no pair is split: "a" followed by 1F600
    // cut to 2 units leaves "a", as 1 + 2 is over the limit.
    if (used + cost > units) break;
    used += cost;
    i += c.length;
  }
  // The original bytes are copied, so bad sequences within the limit stay as they were.
  return std::string(bytes.substr(0, i));
}

}  // namespace encoding
