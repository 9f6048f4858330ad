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

namespace {

// SDL's software renderer loses parts of textured triangles that are many screens large (a
// backdrop far bigger than the view), and reads outside a large texture when a triangle is
// over ~600 pixels both ways: such quads are drawn as a grid of smaller ones.
constexpr float kLargestPiece = 512.0f;
constexpr int kMostPieces = 16;

// Left, top, right and bottom of the corners.
std::array<float, 4> Span(const Corners& c) {
  std::array<float, 4> span{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const SDL_FPoint& p : c) {
    span[0] = std::min(span[0], p.x);
    span[1] = std::min(span[1], p.y);
    span[2] = std::max(span[2], p.x);
    span[3] = std::max(span[3], p.y);
  }
  return span;
}

SDL_FPoint Lerp(SDL_FPoint a, SDL_FPoint b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The point at (s, t) of the quad c0 (s 0, t 0), c1 (0, 1), c2 (1, 1), c3 (1, 0).
SDL_FPoint At(const std::array<SDL_FPoint, 4>& q, float s, float t) {
  return Lerp(Lerp(q[0], q[1], t), Lerp(q[3], q[2], t), s);
}

}  // namespace

void QuadPainter::Draw(DrawList& list, SDL_Texture* texture, const Corners& c,
                       SDL_Color colour, TextureArea a) {
  if (colour.a == 0 || !Drawable(c)) return;
  const std::array<SDL_FPoint, 4> uv{{{a.u0, a.v1}, {a.u0, a.v0}, {a.u1, a.v0}, {a.u1, a.v1}}};
  const auto [x0, y0, x1, y1] = Span(c);
  const int n = std::clamp(static_cast<int>(std::ceil(std::max(x1 - x0, y1 - y0) / kLargestPiece)), 1, kMostPieces);
  std::vector<SDL_Vertex> v;
  std::vector<int> indices;
  v.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      const float s = static_cast<float>(i) / static_cast<float>(n);
      const float t = static_cast<float>(j) / static_cast<float>(n);
      v.push_back(SDL_Vertex{At(c, s, t), colour, At(uv, s, t)});
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const int k = i * (n + 1) + j;
      const int right = k + n + 1;
      indices.insert(indices.end(), {k, k + 1, right + 1, k, right + 1, right});
    }
  }
  list.Geometry(texture, v, indices);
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
  const auto [x0, y0, x1, y1] = Span(c);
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
