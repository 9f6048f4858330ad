// Word wrapping of a text at a width, for labels that lay their text out themselves.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace text {

// Whether "<...>" spans are rich-text markup (no width, never broken) or ordinary characters.
enum class Markup { Plain, RichText };

class LineWrapper {
 public:
  // Advance width of one character in the label's font and size.
  using Advance = std::function<float(char32_t)>;

  // Index of the first character of every line, the first being 0. Lines break after '\n', and
  // before a word that would pass `width`; the spaces before it stay on the line above. A word
  // wider than a whole line is cut between characters. A width that is not a positive number
  // wraps nothing.
  static std::vector<std::size_t> LineStarts(std::u32string_view text, float width,
                                             const Advance& advance, Markup markup);
};

}  // namespace text
