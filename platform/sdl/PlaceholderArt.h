// Generated pictures for sprites that have no image file: a shape and colour derived from the
// sprite's name by the rules the game hands over (SetRules), with its initials.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "sdl/PlaceholderRules.h"
#include "sdl/SdlHandles.h"

namespace sdl {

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
  // The game's rules, replacing any before; until then every name gets a muted shape.
  static void SetRules(PlaceholderRules rules);
  // The same name (and rules) always gives the same style.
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
