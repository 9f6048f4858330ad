// UTF-8 for interface text: code points for layout, and lengths counted in UTF-16 units as
// the toolkit's character limits count them. Malformed bytes read as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  static std::u32string Decode(std::string_view bytes);
  static std::string Encode(std::u32string_view codePoints);
  // Characters above U+FFFF count twice.
  static std::size_t Utf16Length(std::string_view bytes);
  // The longest prefix of at most `units` UTF-16 units, never splitting a character.
  static std::string TruncateUtf16(std::string_view bytes, std::size_t units);
};

}  // namespace engine
