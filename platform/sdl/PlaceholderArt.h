// Generated pictures for sprites that have no image file: a shape and colour derived from the
// sprite's name, with its initials. Board pieces keep their own colours, bombs are dark with a
// bright rim, obstacles are squares or frames, so a level can be played by them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "sdl/SdlHandles.h"

namespace sdl {

enum class PlaceholderKind { Piece, Bomb, Obstacle, Other };

enum class PlaceholderShape {
  Circle,
  Square,
  Diamond,
  Triangle,
  Pentagon,
  Hexagon,
  Octagon,
  Star,
  BarHorizontal,
  BarVertical,
  Frame,  // a square ring: what it covers shows through
};

struct PlaceholderStyle {
  PlaceholderKind kind = PlaceholderKind::Other;
  PlaceholderShape shape = PlaceholderShape::Square;
  SDL_Color fill{0, 0, 0, 255};
  SDL_Color rim{0, 0, 0, 255};
  SDL_Color label{255, 255, 255, 255};
  std::string initials;
};

class PlaceholderArt {
 public:
  // The same name always gives the same style.
  static PlaceholderStyle StyleFor(std::string_view spriteName);
  // Up to two word initials, upper-cased, then the name's last run of digits ("fly_bomb" -> "FB",
  // "hengshuxiaochu2" -> "H2", "green_bramble_0" -> "GB0").
  static std::string Initials(std::string_view name);
  // A size x size ARGB picture of the style; the initials are left out when font is null.
  // Null (logged) when the surface cannot be made.
  static SurfacePtr Draw(const PlaceholderStyle& style, int size, TTF_Font* font);

  // FNV-1a of the name: stable across runs and platforms.
  static uint32_t NameHash(std::string_view name);
};

}  // namespace sdl
