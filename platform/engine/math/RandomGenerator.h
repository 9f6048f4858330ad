// A seeded source of range draws; the mapping from raw bits is our own, so a seed replays the
// same draws on every compiler and library.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed) : engine_(seed) {}

  // Uniform in [min, max); min when max <= min.
  int Range(int min, int max);
  // Uniform in [min, max], both ends reachable.
  float Range(float min, float max);
  // Uniform in [0, 1], both ends reachable.
  float value();
  uint32_t NextBits() { return static_cast<uint32_t>(engine_()); }

  // The pure mappings behind the draws, public so their edges can be pinned.
  // bits in [0, 2^32-1] -> [0, 1], 0 -> 0 and 2^32-1 -> 1.
  static double UnitFromBits(uint32_t bits);
  static float FloatInRange(float min, float max, uint32_t bits);

 private:
  std::mt19937 engine_;
};

}  // namespace engine
