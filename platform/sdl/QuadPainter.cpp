// Quads and fans through SDL's geometry call, which every renderer (software too) supports.
#include "sdl/QuadPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sdl {
bool QuadPainter::Drawable(std::span<const SDL_FPoint> points) {
  return std::all_of(points.begin(), points.end(), [](const SDL_FPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < kFarthest &&
           std::fabs(p.y) < kFarthest;
  });
}

void QuadPainter::Draw(DrawList& list, SDL_Texture* texture, const Corners& c,
                       SDL_Color colour, TextureArea a) {
  if (colour.a == 0 || !Drawable(c)) return;
  const std::array<SDL_FPoint, 4> uv{{{a.u0, a.v1}, {a.u0, a.v0}, {a.u1, a.v0}, {a.u1, a.v1}}};
  std::array<SDL_Vertex, 4> v{};
  for (std::size_t i = 0; i < 4; ++i) v[i] = SDL_Vertex{c[i], colour, uv[i]};
  constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
  list.Geometry(texture, v, kIndices);
}

void QuadPainter::DrawFan(DrawList& list, SDL_Texture* texture,
                          std::span<const SDL_FPoint> points, std::span<const SDL_FPoint> uvs,
                          SDL_Color colour) {
  if (colour.a == 0 || points.size() < 3 || uvs.size() != points.size() || !Drawable(points)) return;
  std::vector<SDL_Vertex> v;
  v.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) v.push_back({points[i], colour, uvs[i]});
  std::vector<int> indices;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  }
  list.Geometry(texture, v, indices);
}

SDL_Rect QuadPainter::Bounds(const Corners& c, int width, int height) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const SDL_FPoint& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return {};
  // Clamped as floats: far-off corners do not fit in an int.
  auto clampTo = [](float v, int most) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(most)));
  };
  const int left = clampTo(std::floor(x0), width);
  const int top = clampTo(std::floor(y0), height);
  const int right = clampTo(std::ceil(x1), width);
  const int bottom = clampTo(std::ceil(y1), height);
  return {left, top, right - left, bottom - top};
}

SDL_Color QuadPainter::ToSdl(engine::Color colour, float alpha) {
  auto channel = [](float v) {
    if (!std::isfinite(v)) return Uint8{0};
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a * alpha)};
}

}  // namespace sdl
