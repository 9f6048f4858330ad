// The interface's rich-text markup as drawing styles: <b>, <size=N> and <color=...> (a name or
// #RRGGBB / #RRGGBBAA), each closed by its end tag. Like the line wrapper, every whole "<...>"
// counts as markup and is not drawn; tags the front end does not draw (<i>, ...) are dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL2/SDL.h>

#include "sdl/FontSet.h"
#include "text/LineWrapper.h"

namespace sdl {

struct TextStyle {
  SDL_Color colour{0, 0, 0, 255};
  float size = 14.0f;  // in the label's units, before the canvas scale
  FontWeight weight = FontWeight::Regular;

  bool operator==(const TextStyle& o) const {
    return colour.r == o.colour.r && colour.g == o.colour.g && colour.b == o.colour.b &&
           colour.a == o.colour.a && size == o.size && weight == o.weight;
  }
};

struct TextSpan {
  std::u32string text;
  TextStyle style;
};

class RichText {
 public:
  // Neighbouring characters of one style make one span; with Markup::Plain the whole text is
  // one span of the base style. Spans never hold markup.
  static std::vector<TextSpan> Parse(std::u32string_view text, const TextStyle& base,
                                     text::Markup markup);
  // "#RGB", "#RRGGBB", "#RRGGBBAA" or one of the colour names rich text knows.
  static std::optional<SDL_Color> ParseColour(std::string_view value);
  // End (one past '>') of the tag starting at i, or i when none starts there.
  static std::size_t TagEnd(std::u32string_view text, std::size_t i);
};

}  // namespace sdl
