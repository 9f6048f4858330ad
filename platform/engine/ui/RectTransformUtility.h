// Conversions between screen points and interface rectangles. Interface elements on a canvas
// drawn over the screen (or through a camera) live in screen pixels: their world x and y are
// the pixel they cover, origin bottom-left.
#pragma once

#include <optional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
 public:
  // The point of `rect`'s own space under a screen point: where the line through the pixel
  // meets the rectangle's plane. Nullopt when the rectangle is seen edge-on.
  static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                   Vector2 screenPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
  // The screen pixel of an interface world point.
  static Vector2 WorldToScreenPoint(Vector3 worldPoint) { return {worldPoint.x, worldPoint.y}; }
  // The screen pixel at the centre of a rectangle.
  static Vector2 ScreenCenter(const RectTransform& rect);
};

}  // namespace engine
