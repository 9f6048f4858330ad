// Float helpers with the engine's rounding and tolerance rules.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Offers stateless float helpers that build on one another. Blends limit their factor through
// Clamp01, except LerpUnclamped, and the periodic functions start from Repeat, which PingPong
// folds back and DeltaAngle shifts into a signed range.
class Mathf {
 public:
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive float, far below the rounding error of ordinary values, so it is no
  // tolerance for comparing computed results.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static float Abs(float v) { return std::fabs(v); }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static float Sqrt(float v) { return std::sqrt(v); }
  // Zero counts as positive, so the result is never 0.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // 0 when a == b, so callers need no guard.
  static float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
  }
  // Tolerance scales with the magnitudes compared, as the engine's did.
  static bool Approximately(float a, float b) {
    // Near 1000 the allowance is about 0.001. At zero the relative part vanishes, and the Epsilon
    // term lets two zeros pass the strict comparison.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }
  // Halves round to even.
  static float Round(float v) { return std::nearbyint(v); }
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
  static float MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target here prevents overshoot: from 0 towards 10 by 3 gives 3, 6, 9, then
    // 10. A negative maxDelta moves away instead.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  static float Repeat(float t, float length) {
    // The floor makes negative values wrap upwards: -30 with length 360 gives 330. The clamp
    // catches rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back down.
    return length - std::fabs(t - length);
  }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t² - 2t³ is flat at both ends; t = 0.25 gives 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  // Shortest signed difference between two angles in degrees.
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped 340 becomes -20; an exact half turn stays +180.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
};

}  // namespace engine
