// The two axes of an interface rectangle, and reading or writing one axis of a 2D vector.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class Axis { Horizontal = 0, Vertical = 1 };

inline float AxisValue(Vector2 v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }

inline void SetAxisValue(Vector2& v, Axis axis, float value) {
  (axis == Axis::Horizontal ? v.x : v.y) = value;
}

}  // namespace engine
