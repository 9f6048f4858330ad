// UTF-8 to and from code points; malformed input reads as U+FFFD instead of failing.
#pragma once

#include <string>
#include <string_view>

namespace text {

class Utf8 {
 public:
  static constexpr char32_t Replacement = U'\uFFFD';

  // Bad lead bytes, truncated or overlong sequences, surrogates and values above U+10FFFF each
  // become one U+FFFD, so any byte string can be shown.
  static std::u32string Decode(std::string_view bytes);
  // Surrogates and values above U+10FFFF are written as U+FFFD.
  static std::string Encode(std::u32string_view codePoints);
};

}  // namespace text
