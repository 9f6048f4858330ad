// The rich-text markup of interface texts: <b>, <i>, <size=N> and <color=#RRGGBB[AA] or a
// colour name>, each closed by its end tag (</b>, </i>, </size>, </color>). A tag counts as
// markup only when it is well formed and paired with its end tag in proper nesting; any other
// '<' is an ordinary character. Markup takes no room on a line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct RichTextTag {
  enum class Kind { Bold, Italic, Size, Color };
  Kind kind = Kind::Bold;
  bool closing = false;
  std::size_t start = 0;  // index of '<'
  std::size_t end = 0;    // one past '>'
  int size = 0;           // <size=N>
  Color color;            // <color=...>
};

class RichText {
 public:
  // The paired tags of `text`, in text order.
  static std::vector<RichTextTag> Parse(std::u32string_view text);
};

}  // namespace engine
