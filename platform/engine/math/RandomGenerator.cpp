// Range draws from 32-bit Mersenne Twister output, with hand-written mappings.
#include "engine/math/RandomGenerator.h"

#include <algorithm>

namespace engine {

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Reject the top partial block so every value is equally likely.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t bits = NextBits();
  while (bits >= limit) bits = NextBits();
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(bits % span));
}

double RandomGenerator::UnitFromBits(uint32_t bits) {
  return static_cast<double>(bits) / 4294967295.0;
}

float RandomGenerator::FloatInRange(float min, float max, uint32_t bits) {
  const double lo = min;
  const double hi = max;
  const double v = lo + (hi - lo) * UnitFromBits(bits);
  // Rounding to float must not step outside the asked range.
  const float result = static_cast<float>(v);
  return std::clamp(result, std::min(min, max), std::max(min, max));
}

float RandomGenerator::Range(float min, float max) { return FloatInRange(min, max, NextBits()); }

float RandomGenerator::value() { return FloatInRange(0.0f, 1.0f, NextBits()); }

}  // namespace engine
