// Test helper: one pixel of a 32-bit surface, as a colour.
#pragma once

#include <SDL2/SDL.h>

namespace sdl_test {

inline SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
  SDL_Color c{};
  SDL_GetRGBA(row[x], s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace sdl_test
