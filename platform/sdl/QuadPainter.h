// Draws four-cornered pictures (sprites, tiles, interface images) at any rotation and scale,
// and the flat shapes the front end needs, in renderer pixels (y down).
#pragma once

#include <array>
#include <span>

#include <SDL2/SDL.h>

#include "engine/math/Color.h"
#include "sdl/DrawList.h"

namespace sdl {

// Lower-left, upper-left, upper-right, lower-right, as the picture is seen upright.
using Corners = std::array<SDL_FPoint, 4>;

// The part of a texture to draw, 0..1 from its top-left corner.
struct TextureArea {
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 1.0f;
  float v1 = 1.0f;
};

class QuadPainter {
 public:
  // A null texture draws the colour alone.
  static void Draw(DrawList& list, SDL_Texture* texture, const Corners& corners,
                   SDL_Color colour, TextureArea area = {});
  // A fan of triangles from the first point (a convex outline), one colour, for radial fills.
  static void DrawFan(DrawList& list, SDL_Texture* texture, std::span<const SDL_FPoint> points,
                      std::span<const SDL_FPoint> uvs, SDL_Color colour);
  // The box holding the corners, clipped to a width x height target; empty when outside.
  static SDL_Rect Bounds(const Corners& corners, int width, int height);
  // All points finite and within kFarthest: what SDL can be handed without overflowing.
  static bool Drawable(std::span<const SDL_FPoint> points);
  static constexpr float kFarthest = 1.0e6f;
  // Engine colour (0..1) times a further alpha, as 0..255.
  static SDL_Color ToSdl(engine::Color colour, float alpha = 1.0f);
};

}  // namespace sdl
