// Percent-encoding by hand, so forms and queries read the same on every libcurl build.
#include "net/UrlEncoding.h"

namespace net {
namespace {

// Turns text and name/value fields into percent-encoded forms and queries. EncodeForm and
// AppendQuery share JoinFields and differ only in how a blank is written.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

std::string JoinFields(const FormFields& fields, SpaceEncoding spaces) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // An empty out marks the first field reliably, because even an empty name and value add "=".
    if (!out.empty()) out += '&';
    out += UrlEncode(name, spaces);
    out += '=';
    out += UrlEncode(value, spaces);
  }
  return out;
}

}  // namespace

std::string UrlEncode(std::string_view text, SpaceEncoding spaces) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so the shift below yields an index of 0 to 15: byte 0xC3 becomes "%C3".
    auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else if (c == ' ' && spaces == SpaceEncoding::Plus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string EncodeForm(const FormFields& fields) { return JoinFields(fields, SpaceEncoding::Plus); }

std::string AppendQuery(std::string_view url, const FormFields& fields) {
  std::string out(url);
  if (fields.empty()) return out;
  // "/a" gains "?", "/a?x=1" gains "&", and "/a?" gains nothing. The back() call is reached only
  // after a "?" was found, so out is not empty there.
  if (url.find('?') == std::string_view::npos) {
    out += '?';
  } else if (out.back() != '?' && out.back() != '&') {
    out += '&';
  }
  out += JoinFields(fields, SpaceEncoding::Percent);
  return out;
}

}  // namespace net
