// Numbered-placeholder insertion.
#include "core/text/CompositeFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace game {
namespace {

// Generous, so a hostile alignment cannot ask for gigabytes of padding.
constexpr long kMaxAlignment = 1'000'000;
// Tested after each digit, so the index is at most 10,000,009 when it is refused and cannot
// overflow however many digits follow.
constexpr std::size_t kMaxIndex = 1'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(std::string_view text, std::size_t& i) {
  while (i < text.size() && text[i] == ' ') ++i;
}

// Characters as a reader counts them: every UTF-8 sequence is one.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    // Continuation bytes have the form 10xxxxxx and are skipped; the two bytes C3 A9 count as one
    // character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

// Scans the message once, left to right, and never rescans inserted text, so braces inside an
// argument stay as they are. "{0,-4}|" with "ab" gives "ab", two spaces and "|". A failure drops
// the output built so far.
std::optional<std::string> CompositeFormat::Apply(std::string_view format,
                                                  const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(format.size());
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // A placeholder's own closing brace is consumed further down, so one met here is either half
    // of "}}" or malformed.
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      return std::nullopt;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;
    if (i >= format.size() || !IsDigit(format[i])) return std::nullopt;
    std::size_t index = 0;
    while (i < format.size() && IsDigit(format[i])) {
      index = index * 10 + static_cast<std::size_t>(format[i] - '0');
      if (index > kMaxIndex) return std::nullopt;
      ++i;
    }
    // Spaces may follow the index but not precede it: "{0 ,5}" is accepted, "{ 0}" is refused.
    SkipSpaces(format, i);
    long alignment = 0;
    if (i < format.size() && format[i] == ',') {
      ++i;
      SkipSpaces(format, i);
      bool left = false;
      if (i < format.size() && format[i] == '-') {
        left = true;
        ++i;
      }
      if (i >= format.size() || !IsDigit(format[i])) return std::nullopt;
      while (i < format.size() && IsDigit(format[i])) {
        alignment = alignment * 10 + (format[i] - '0');
        if (alignment > kMaxAlignment) return std::nullopt;
        ++i;
      }
      if (left) alignment = -alignment;
      SkipSpaces(format, i);
    }
    if (i < format.size() && format[i] == ':') {
      ++i;
      // The format part runs to the closing brace; doubled braces inside it are literal.
      for (;;) {
        if (i >= format.size()) return std::nullopt;
        if (format[i] == '}') {
          // In "{0:x}}" both braces are taken as a literal pair, so the placeholder never closes
          // and the message is refused.
          if (i + 1 < format.size() && format[i + 1] == '}') {
            i += 2;
            continue;
          }
          break;
        }
        if (format[i] == '{') {
          if (i + 1 < format.size() && format[i + 1] == '{') {
            i += 2;
            continue;
          }
          return std::nullopt;
        }
        ++i;
      }
    }
    if (i >= format.size() || format[i] != '}') return std::nullopt;
    ++i;
    if (index >= arguments.size()) return std::nullopt;
    const std::string& value = arguments[index];
    const std::size_t width = static_cast<std::size_t>(std::labs(alignment));
    const std::size_t length = CharacterCount(value);
    // The width is a minimum and longer text is never cut. Width 2 with length 5 gives 0, where
    // the bare unsigned subtraction would wrap.
    const std::size_t padding = width > length ? width - length : 0;
    // Width 5 with "abc" puts two spaces in front, -5 puts them behind, and 0 adds none.
    if (alignment > 0) out.append(padding, ' ');
    out += value;
    if (alignment < 0) out.append(padding, ' ');
  }
  return out;
}

}  // namespace game
