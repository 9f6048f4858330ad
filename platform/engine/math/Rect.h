// An axis-aligned rectangle given by its lower-left corner and size.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Keeps a corner and a size and derives the far edges on demand. Contains sorts the edges of a
// negative size itself, but xMin, xMax and the other accessors do not, so Overlaps expects sizes
// that are not negative.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }

  // Lower edges inside, upper edges outside; a negative size is read as its mirror.
  constexpr bool Contains(Vector2 p) const {
    // With x = 10 and width = -4 the span is 6 to 10: 6 is inside, 10 is not.
    const float x0 = width < 0.0f ? x + width : x;
    const float x1 = width < 0.0f ? x : x + width;
    const float y0 = height < 0.0f ? y + height : y;
    const float y1 = height < 0.0f ? y : y + height;
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
  }
  constexpr bool Overlaps(const Rect& o) const {
    // Strict comparisons mean that rectangles sharing just an edge, such as 0 to 2 and 2 to 4, do
    // not overlap.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  // Compares the fields exactly, without the tolerance the vectors use.
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
