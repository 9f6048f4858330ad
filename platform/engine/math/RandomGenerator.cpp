// Range draws from 32-bit Mersenne Twister output, with hand-written mappings.
#include "engine/math/RandomGenerator.h"

#include <algorithm>

namespace engine {

void MersenneTwister::SeedUpTo(int last) {
  for (; seeded_ <= last; ++seeded_) {
    const uint32_t previous = state_[static_cast<std::size_t>(seeded_ - 1)];
    state_[static_cast<std::size_t>(seeded_)] =
        1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(seeded_);
  }
}

uint32_t MersenneTwister::operator()() {
  // The word renewed now mixes itself, the next word and the one kShift ahead, exactly as the
  // whole-block renewal does in order; only the words it reads need to be seeded first.
  const int i = next_;
  const int one = i + 1 == kWords ? 0 : i + 1;
  const int ahead = i + kShift < kWords ? i + kShift : i + kShift - kWords;
  if (seeded_ < kWords) SeedUpTo(std::max(one, ahead));
  auto word = [this](int k) -> uint32_t& { return state_[static_cast<std::size_t>(k)]; };
  const uint32_t mixed = (word(i) & 0x80000000u) | (word(one) & 0x7fffffffu);
  word(i) = word(ahead) ^ (mixed >> 1) ^ ((mixed & 1u) != 0 ? 0x9908b0dfu : 0u);
  next_ = one;
  uint32_t y = word(i);
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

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
