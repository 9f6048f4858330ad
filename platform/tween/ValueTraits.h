// How a tweened value type blends, adds and measures distance (float, engine vectors, colours).
#pragma once

#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace tween {

// Specialise for another value type to tween it with To().
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<float> {
  // Not clamped: Back and Elastic eases overshoot on purpose.
  static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
  static float Add(float a, float b) { return a + b; }
  static float Subtract(float a, float b) { return a - b; }
  static float Distance(float a, float b) { return std::fabs(b - a); }
};

template <>
struct ValueTraits<engine::Vector2> {
  using V = engine::Vector2;
  static V Lerp(V a, V b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
  static V Add(V a, V b) { return a + b; }
  static V Subtract(V a, V b) { return a - b; }
  static float Distance(V a, V b) { return V::Distance(a, b); }
};

template <>
struct ValueTraits<engine::Vector3> {
  using V = engine::Vector3;
  static V Lerp(V a, V b, float t) { return V::LerpUnclamped(a, b, t); }
  static V Add(V a, V b) { return a + b; }
  static V Subtract(V a, V b) { return a - b; }
  static float Distance(V a, V b) { return V::Distance(a, b); }
};

template <>
struct ValueTraits<engine::Color> {
  using C = engine::Color;
  static C Lerp(C a, C b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  static C Add(C a, C b) { return a + b; }
  static C Subtract(C a, C b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static float Distance(C a, C b) {
    const C d = Subtract(b, a);
    return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
  }
};

}  // namespace tween
