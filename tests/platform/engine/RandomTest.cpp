// Tests of the range draws: bounds, replay by seed, and the fresh-generator factory.
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <map>
#include <random>
#include <vector>

namespace {

using engine::Random;
using engine::RandomGenerator;

// Checks random draws at three levels: the raw 32-bit generator, the mapping of its bits to
// ranges, and the static draws that share one state. Int ranges leave out the upper bound, while
// float ranges include both ends. InitState restarts the shared draws, and SetGeneratorSeed
// restarts the separate sequence from which NewGenerator makes its generators. Equal seeds
// followed by the same calls in the same order must give equal results.
struct IntCase {
  int min;
  int max;
};

class IntRange : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntRange, StaysInHalfOpenRangeAndReachesBothEnds) {
  const auto [min, max] = GetParam();
  RandomGenerator g(1234);
  bool sawMin = false;
  bool sawTop = false;
  for (int i = 0; i < 5000; ++i) {
    const int v = g.Range(min, max);
    ASSERT_GE(v, min);
    ASSERT_LT(v, max);
    sawMin |= v == min;
    // The upper bound is excluded, so the top value is max - 1. For {5, 6} the single value 5 sets
    // both flags.
    sawTop |= v == max - 1;
  }
  // Only narrow ranges can be expected to show both ends within 5000 draws. The subtraction is
  // done in long long because INT_MAX - INT_MIN overflows int.
  if (static_cast<long long>(max) - min <= 16) {
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawTop);
  }
}

// The full int range has a width of 4294967295, which fits only an unsigned 32-bit or wider type.
// The last case sits against the upper limit, where adding to min could overflow.
INSTANTIATE_TEST_SUITE_P(Ranges, IntRange,
                         ::testing::Values(IntCase{0, 2}, IntCase{-3, 3}, IntCase{5, 6},
                                           IntCase{-10, -2}, IntCase{INT_MIN, INT_MAX},
                                           IntCase{INT_MAX - 3, INT_MAX}));

// Seeded replays depend on these exact numbers: the word-at-a-time twister must give what the
// standard one gives, over several renewals of its whole state.
class TwisterSeed : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TwisterSeed, GivesTheStandardTwistersNumbers) {
  std::mt19937 standard(GetParam());
  engine::MersenneTwister ours(GetParam());
  // The state holds 624 words, so 1877 draws go past the block ends at 624, 1248 and 1872.
  for (int i = 0; i < 3 * 624 + 5; ++i) ASSERT_EQ(ours(), standard()) << "draw " << i;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TwisterSeed, ::testing::Values(0u, 1u, 5489u, 0x9908b0dfu, 0xFFFFFFFFu));

TEST(RandomGenerator, IntRangeWithEmptyOrReversedBoundsGivesMin) {
  RandomGenerator g(1);
  EXPECT_EQ(g.Range(4, 4), 4);
  EXPECT_EQ(g.Range(7, 3), 7);
  // Bounds must be compared before they are subtracted: INT_MIN - INT_MAX overflows int.
  EXPECT_EQ(g.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomGenerator, IntRangeIsEvenlySpread) {
  RandomGenerator g(99);
  std::map<int, int> counts;
  for (int i = 0; i < 40000; ++i) ++counts[g.Range(0, 4)];
  ASSERT_EQ(counts.size(), 4u);
  for (const auto& [value, n] : counts) {
    // Each value is expected 10000 times with a standard deviation of about 87, so 600 either way
    // is a wide margin. The fixed seed makes the counts repeatable.
    EXPECT_GT(n, 9400) << value;
    EXPECT_LT(n, 10600) << value;
  }
}

struct FloatCase {
  float min;
  float max;
};

class FloatRange : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatRange, LowestAndHighestBitsGiveExactlyTheEnds) {
  const auto [min, max] = GetParam();
  EXPECT_EQ(RandomGenerator::FloatInRange(min, max, 0u), min);
  // All bits set must give max itself, not a neighbour reached by rounding.
  EXPECT_EQ(RandomGenerator::FloatInRange(min, max, 0xFFFFFFFFu), max);
}

TEST_P(FloatRange, DrawsStayInsideClosedRange) {
  const auto [min, max] = GetParam();
  RandomGenerator g(77);
  for (int i = 0; i < 5000; ++i) {
    const float v = g.Range(min, max);
    ASSERT_GE(v, min);
    ASSERT_LE(v, max);
  }
}

// In the last case max - min is infinite as a float, so the width cannot be computed in that type.
// {3, 3} has no width and must give 3 for any bits.
INSTANTIATE_TEST_SUITE_P(Ranges, FloatRange,
                         ::testing::Values(FloatCase{0.0f, 1.0f}, FloatCase{-0.5f, 0.5f},
                                           FloatCase{-2.5f, 7.25f}, FloatCase{1e-3f, 1e6f},
                                           FloatCase{3.0f, 3.0f}, FloatCase{-FLT_MAX, FLT_MAX}));

TEST(RandomGenerator, MiddleBitsLandInsideTheRange) {
  // This is half of 2^32, so the result is about -1 + 2 * 0.5 = 0, within rounding.
  const float v = RandomGenerator::FloatInRange(-1.0f, 1.0f, 0x80000000u);
  EXPECT_NEAR(v, 0.0f, 1e-6f);
}

TEST(RandomGenerator, SameSeedGivesSameMixedSequence) {
  RandomGenerator a(42);
  RandomGenerator b(42);
  for (int i = 0; i < 200; ++i) {
    // Int and float draws alternate because both advance the same state.
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    ASSERT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
  }
  RandomGenerator c(43);
  std::vector<int> fromA, fromC;
  for (int i = 0; i < 20; ++i) {
    fromA.push_back(a.Range(0, 1000));
    fromC.push_back(c.Range(0, 1000));
  }
  EXPECT_NE(fromA, fromC);
}

// A seed must replay identically on every library: the engine's output is standard and the
// mapping is ours, so these values are fixed.
TEST(RandomGenerator, SeedReplaysKnownValues) {
  RandomGenerator g(5489);
  EXPECT_EQ(g.NextBits(), 3499211612u);  // the standard first output for this seed
  RandomGenerator h(1);
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(h.Range(0, 100));
  EXPECT_EQ(draws, (std::vector<int>{45, 39, 24, 68, 63, 13, 91, 41}));
}

TEST(Random, InitStateReplaysSharedDraws) {
  Random::InitState(2024);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 10));
  const float f1 = Random::value();
  // Seeding again must rewind fully, so that the 50 ints and the float after them all repeat.
  Random::InitState(2024);
  std::vector<int> second;
  for (int i = 0; i < 50; ++i) second.push_back(Random::Range(0, 10));
  EXPECT_EQ(first, second);
  EXPECT_EQ(Random::value(), f1);
}

TEST(Random, SharedDrawsMatchAGeneratorOfTheSameSeed) {
  Random::InitState(31);
  RandomGenerator g(31);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Random::Range(0, 7), g.Range(0, 7));
  EXPECT_EQ(Random::Range(0.0f, 2.0f), g.Range(0.0f, 2.0f));
}

// Takes its generator by value, so a fresh one from NewGenerator can be passed straight in.
std::vector<int> DrawsOf(RandomGenerator g) {
  std::vector<int> out;
  for (int i = 0; i < 16; ++i) out.push_back(g.Range(0, 1000000));
  return out;
}

TEST(Random, SeededGeneratorFactoryRepeatsItsSequenceOfGenerators) {
  Random::SetGeneratorSeed(9);
  const auto a1 = DrawsOf(Random::NewGenerator());
  const auto a2 = DrawsOf(Random::NewGenerator());
  // Rewinds the factory, so its first and second generators must match a1 and a2 in that order.
  Random::SetGeneratorSeed(9);
  const auto b1 = DrawsOf(Random::NewGenerator());
  const auto b2 = DrawsOf(Random::NewGenerator());
  EXPECT_EQ(a1, b1);
  EXPECT_EQ(a2, b2);
  EXPECT_NE(a1, a2);  // each call is a fresh generator, not the same one again
}

TEST(Random, FreshGeneratorsDoNotDisturbSharedDraws) {
  Random::InitState(5);
  // Worked out on a separate generator with the same seed. If the factory calls below took
  // anything from the shared state, the shared draw would no longer match.
  const int expected = RandomGenerator(5).Range(0, 1000000);
  Random::SetGeneratorSeed(1);
  (void)DrawsOf(Random::NewGenerator());
  EXPECT_EQ(Random::Range(0, 1000000), expected);
}

}  // namespace
