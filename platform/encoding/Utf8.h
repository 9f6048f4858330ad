// UTF-8 to and from code points, lengths in UTF-16 units, and the one-character step every byte
// walker uses. Malformed input reads as U+FFFD instead of failing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace encoding {

class Utf8 {
 public:
  static constexpr char32_t Replacement = U'\uFFFD';

  // What one step read.
  enum class Status {
    Valid,
    Malformed,  // a whole sequence whose value is overlong, a surrogate or above U+10FFFF
    CutOff,     // a lead byte whose sequence ends early; `length` counts what was read of it
    BadLead,    // a byte that starts no sequence (a stray continuation, 0xF8 and above)
  };
  struct Char {
    char32_t value = Replacement;  // U+FFFD unless Valid
    std::size_t length = 1;        // bytes taken, at least 1
    Status status = Status::BadLead;
    bool valid() const { return status == Status::Valid; }
  };

  // The character at byte `at` (at < bytes.size()).
  static Char Read(std::string_view bytes, std::size_t at);

  // Bad lead bytes, truncated or overlong sequences, surrogates and values above U+10FFFF each
  // become one U+FFFD, so any byte string can be shown.
  static std::u32string Decode(std::string_view bytes);
  // Surrogates and values above U+10FFFF are written as U+FFFD.
  static std::string Encode(std::u32string_view codePoints);
  static void Append(std::string& out, char32_t codePoint);
  // True when every byte belongs to a valid sequence.
  static bool IsValid(std::string_view bytes);

  // Lengths as the toolkit's character limits count them: characters above U+FFFF count twice.
  static std::size_t Utf16Length(std::string_view bytes);
  // The longest prefix of at most `units` UTF-16 units, never splitting a character.
  static std::string TruncateUtf16(std::string_view bytes, std::size_t units);
};

}  // namespace encoding
