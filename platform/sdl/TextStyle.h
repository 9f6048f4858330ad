// Styled pieces of a line of text, as the front end measures and draws them.
#pragma once

#include <string>

#include <SDL2/SDL.h>

namespace sdl {

enum class FontFace { Arabic, Latin };
enum class FontWeight { Regular, Bold };

struct TextStyle {
  SDL_Color colour{0, 0, 0, 255};
  float size = 14.0f;  // in the label's units, before the drawing scale
  FontWeight weight = FontWeight::Regular;

  bool operator==(const TextStyle& o) const {
    return colour.r == o.colour.r && colour.g == o.colour.g && colour.b == o.colour.b &&
           colour.a == o.colour.a && size == o.size && weight == o.weight;
  }
};

// Neighbouring characters of one style.
struct TextSpan {
  std::u32string text;
  TextStyle style;
};

// Neighbouring characters of one style drawn with one face.
struct TextRun {
  FontFace face = FontFace::Arabic;
  TextStyle style;
  std::u32string text;
};

}  // namespace sdl
