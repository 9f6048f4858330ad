// A seeded source of range draws; the mapping from raw bits is our own, so a seed replays the
// same draws on every compiler and library.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The 32-bit Mersenne Twister (the same numbers as std::mt19937 for the same seed), with its
// state set up and renewed one word at a time as the words are needed. A generator made for a
// handful of draws (a shuffle of four cells) then costs a few hundred steps instead of the
// thousands that seeding and renewing all 624 words take.
class MersenneTwister {
 public:
  explicit MersenneTwister(uint32_t seed) { state_[0] = seed; }
  uint32_t operator()();

 private:
  static constexpr int kWords = 624;
  static constexpr int kShift = 397;
  // Seeds the words up to `last` (inclusive) that are not seeded yet.
  void SeedUpTo(int last);

  std::array<uint32_t, kWords> state_{};
  int seeded_ = 1;  // words [0, seeded_) hold their seeded (or renewed) values
  int next_ = 0;    // the word the next draw renews and tempers
};

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed) : engine_(seed) {}

  // Uniform in [min, max); min when max <= min.
  int Range(int min, int max);
  // Uniform in [min, max], both ends reachable.
  float Range(float min, float max);
  // Uniform in [0, 1], both ends reachable.
  float value();
  uint32_t NextBits() { return engine_(); }

  // The pure mappings behind the draws, public so their edges can be pinned.
  // bits in [0, 2^32-1] -> [0, 1], 0 -> 0 and 2^32-1 -> 1.
  static double UnitFromBits(uint32_t bits);
  static float FloatInRange(float min, float max, uint32_t bits);

 private:
  MersenneTwister engine_;
};

}  // namespace engine
