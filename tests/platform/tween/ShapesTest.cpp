// Tweens with a shape of their own: rotations, paths, jumps, punches and shakes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "tween/Tweens.h"

namespace {

using engine::Vector3;
using tween::Ease;
using tween::PathType;
using tween::TweenManager;
using tween_test::TweenFixture;

// A vector to animate that also records the values written to it, in order, so tests can examine
// the whole motion. Its accessors capture this, so the Point must stay in place while a tween uses
// it.
struct Point {
  Vector3 value;
  std::vector<Vector3> trail;

  tween::Getter<Vector3> Get() {
    return [this] { return value; };
  }
  tween::Setter<Vector3> Set() {
    return [this](const Vector3& v) {
      value = v;
      trail.push_back(v);
    };
  }
};

// Compares by component. A tolerance of 0 demands equality and is used where a tween must land
// exactly on its end.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A small repeatable source of draws in [0, 1).
tween::RandomSource Lcg(uint32_t seed) {
  return [state = seed]() mutable {
    // The arithmetic wraps modulo 2^32. Dropping the low 8 bits leaves 24, which a float holds
    // exactly, so dividing by 2^24 cannot round up to 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  };
}

using Shapes = TweenFixture;

// From 350 to 10 the short way is +20, passing 360 halfway. The end is compared modulo 360 because
// 370 is as right as 10. From 90 to -90 both ways are equally long, so the halfway check accepts 0
// or 180.
TEST_F(Shapes, AnglesTurnTheShortWayRound) {
  Point p;
  p.value = {0.0f, 90.0f, 350.0f};
  tween::ToAngles(p.Get(), p.Set(), {0.0f, -90.0f, 10.0f}, 1.0f)->SetEase(Ease::Linear);
  Frames(4);
  EXPECT_NEAR(p.value.z, 360.0f, 1e-4);                    // through 0, not back through 180
  EXPECT_NEAR(std::fabs(p.value.y - 90.0f), 90.0f, 1e-4);  // half of the 180 either way
  Frames(4);
  EXPECT_NEAR(std::remainder(p.value.z - 10.0f, 360.0f), 0.0f, 1e-4);
}

TEST_F(Shapes, LinearPathKeepsAConstantSpeedAcrossCorners) {
  Point p;
  // 3 units along x, then 4 up y: 7 in all, over 7 s.
  tween::ToPath(p.Get(), p.Set(), {{3.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 0.0f}}, 7.0f, PathType::Linear)
      ->SetEase(Ease::Linear);
  Frames(12);  // 1.5 s
  ExpectNear(p.value, {1.5f, 0.0f, 0.0f});
  // Forty frames in total are 5 s at one unit a second: 3 units use up the first leg and 2 remain
  // for the second.
  Frames(28);  // 5 s
  ExpectNear(p.value, {3.0f, 2.0f, 0.0f});
  Frames(16);
  ExpectNear(p.value, {3.0f, 4.0f, 0.0f}, 0.0f);
}

TEST_F(Shapes, CatmullRomPathRunsThroughEveryWaypointAtEvenSpeed) {
  Point p;
  const std::vector<Vector3> waypoints{{2.0f, 2.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {6.0f, 2.0f, 1.0f}};
  auto t = tween::ToPath(p.Get(), p.Set(), waypoints, 2.0f, PathType::CatmullRom, 20);
  t->SetEase(Ease::Linear);
  for (int i = 0; i < 300 && t->IsActive(); ++i) TweenManager::Update(0.01f, 0.01f);
  ASSERT_FALSE(t->IsActive());
  ExpectNear(p.value, waypoints.back(), 0.0f);
  for (const Vector3& w : waypoints) {
    float nearest = 1e9f;
    // Samples need not fall exactly on a waypoint, so the closest recorded one is measured.
    for (const Vector3& q : p.trail) nearest = std::fmin(nearest, Vector3::Distance(q, w));
    EXPECT_LT(nearest, 0.05f);
  }
  // Equal times cover equal distances.
  float shortest = 1e9f;
  float longest = 0.0f;
  // The final step is left out, since the tween may end partway through an update and make it
  // shorter than the rest.
  for (std::size_t i = 1; i + 1 < p.trail.size(); ++i) {
    const float step = Vector3::Distance(p.trail[i - 1], p.trail[i]);
    shortest = std::fmin(shortest, step);
    longest = std::fmax(longest, step);
  }
  EXPECT_LT(longest / shortest, 1.1f);
}

// When speed-based, the 2.0 passed as duration is read as a speed: the legs of 3 and 4 units give
// 7 / 2 = 3.5 s. The duration is checked after a first update.
TEST_F(Shapes, SpeedBasedPathTakesItsLengthOverTheSpeed) {
  Point p;
  auto t = tween::ToPath(p.Get(), p.Set(), {{0.0f, 3.0f, 0.0f}, {4.0f, 3.0f, 0.0f}}, 2.0f,
                         PathType::Linear);
  t->SetSpeedBased();
  Frames(1);
  EXPECT_FLOAT_EQ(t->Duration(), 3.5f);
}

// A path of no length takes 0 s at any speed, so the first update has to finish it and leave the
// value unchanged.
TEST_F(Shapes, PathOfOnePointEqualToTheStartEndsAtOnceWhenSpeedBased) {
  Point p;
  p.value = {1.0f, 1.0f, 1.0f};
  auto t = tween::ToPath(p.Get(), p.Set(), {{1.0f, 1.0f, 1.0f}}, 5.0f, PathType::CatmullRom);
  t->SetSpeedBased();
  Frames(1);
  EXPECT_FALSE(t->IsActive());
  ExpectNear(p.value, {1.0f, 1.0f, 1.0f}, 0.0f);
}

// Power is the height of a hop above the straight line from start to end; a negative one dips
// below it.
struct JumpCase {
  float power;
  int count;
};

class Jumps : public TweenFixture, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jumps, HopsPeakHalfWayThroughEachAndLandOnTheEnd) {
  const JumpCase c = GetParam();
  Point p;
  p.value = {0.0f, 1.0f, 0.0f};
  const Vector3 end{4.0f, 3.0f, 0.0f};
  tween::Jump(p.Get(), p.Set(), end, c.power, c.count, 1.0f);
  // The one-second jump is 8 frames and the loop steps by half hops, so the count must divide 4,
  // as 1, 2 and 4 do.
  const int framesPerHop = 8 / c.count;
  for (int hop = 0; hop < c.count; ++hop) {
    Frames(framesPerHop / 2);
    const float t = (hop + 0.5f) / static_cast<float>(c.count);
    // For power 0.5 and two hops the first peak is at t = 0.25: x is 1 and y is 1 + 0.5 + 0.5 = 2.
    ExpectNear(p.value, {4.0f * t, 1.0f + 2.0f * t + c.power, 0.0f});
    Frames(framesPerHop / 2);
    const float landed = (hop + 1.0f) / static_cast<float>(c.count);
    ExpectNear(p.value, {4.0f * landed, 1.0f + 2.0f * landed, 0.0f});
  }
  ExpectNear(p.value, end, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(PowersAndCounts, Jumps,
                         ::testing::Values(JumpCase{2.0f, 1}, JumpCase{0.5f, 2},
                                           JumpCase{-0.06f, 1}, JumpCase{1.0f, 4}));

TEST_F(Shapes, JumpSequenceIsOneRegisteredSequence) {
  Point p;
  auto seq = tween::JumpSequence(p.Get(), p.Set(), {2.0f, 0.0f, 0.0f}, 1.0f, 1, 0.5f);
  // The parts nested inside the jump are not counted as active, just the sequence that holds them.
  EXPECT_EQ(TweenManager::ActiveCount(), 1);
  Frames(2);
  ExpectNear(p.value, {1.0f, 1.0f, 0.0f});
  Frames(2);
  ExpectNear(p.value, {2.0f, 0.0f, 0.0f});
  EXPECT_FALSE(seq->IsActive());
}

// Elasticity 1 lets the value swing back past its start; with 0 it stays on the punch's side.
struct PunchCase {
  float elasticity;
  bool passesTheStart;
};

class Punches : public TweenFixture, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(Punches, SwingTowardsThePunchAndSettleOnTheStart) {
  const PunchCase c = GetParam();
  Point p;
  p.value = {1.0f, 1.0f, 1.0f};
  const Vector3 punch{0.5f, 0.5f, 0.0f};
  // 4 half-swings over 1 s.
  tween::Punch(p.Get(), p.Set(), punch, 1.0f, 4, c.elasticity);
  // A tenth of a second beyond the duration, so that rounding in the summed steps cannot leave the
  // tween unfinished.
  for (int i = 0; i < 110; ++i) TweenManager::Update(0.01f, 0.01f);
  ASSERT_FALSE(p.trail.empty());
  EXPECT_GT(p.trail.front().x, 1.0f);  // the first move goes the punch's way
  float lowest = 1e9f;
  float highest = -1e9f;
  for (const Vector3& q : p.trail) {
    lowest = std::fmin(lowest, q.x);
    highest = std::fmax(highest, q.x);
    // The punch has no z part and equal x and y parts, so z must not move and the other two must
    // stay together.
    EXPECT_FLOAT_EQ(q.z, 1.0f);
    EXPECT_FLOAT_EQ(q.x, q.y);
  }
  EXPECT_GT(highest, 1.3f);
  // The swing may not exceed the start plus the whole punch, 1 + 0.5.
  EXPECT_LE(highest, 1.5f);
  if (c.passesTheStart) {
    EXPECT_LT(lowest, 0.8f);
  } else {
    EXPECT_GE(lowest, 1.0f - 1e-6f);
  }
  ExpectNear(p.value, {1.0f, 1.0f, 1.0f}, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Elasticities, Punches,
                         ::testing::Values(PunchCase{1.0f, true}, PunchCase{0.0f, false}));

// Runs one shake of a second in 40 updates and returns its trail. The reset drops tweens left over
// from an earlier call. The tween writes into the local Point, so the updates have to cover the
// full duration before the function returns.
std::vector<Vector3> ShakeTrail(tween::RandomSource random, float randomness = 90.0f) {
  TweenManager::Reset();
  Point p;
  tween::Shake(p.Get(), p.Set(), {1.0f, 2.0f, 0.0f}, 1.0f, 10, randomness, std::move(random));
  for (int i = 0; i < 40; ++i) TweenManager::Update(0.025f, 0.025f);
  return p.trail;
}

TEST_F(Shapes, ShakeReplaysWithTheSameDrawsStaysInBoundsAndEndsAtTheStart) {
  // Each call gets its own generator, since the state advances with the draws. Equal seeds must
  // match exactly, and another seed has to differ somewhere along the trail.
  const auto first = ShakeTrail(Lcg(7));
  const auto again = ShakeTrail(Lcg(7));
  const auto other = ShakeTrail(Lcg(8));
  ASSERT_EQ(first.size(), again.size());
  bool differs = false;
  for (std::size_t i = 0; i < first.size(); ++i) {
    ExpectNear(first[i], again[i], 0.0f);
    differs |= Vector3::Distance(first[i], other[i]) > 1e-3f;
    EXPECT_LE(std::fabs(first[i].x), 1.0f + 1e-5f);
    EXPECT_LE(std::fabs(first[i].y), 2.0f + 1e-5f);
    EXPECT_FLOAT_EQ(first[i].z, 0.0f);
  }
  EXPECT_TRUE(differs);
  ExpectNear(first.back(), {0.0f, 0.0f, 0.0f}, 0.0f);
}

TEST_F(Shapes, ShakeWithoutRandomnessSwingsSideToSideFadingOut) {
  // 10 swing points a second over 1 s: offsets at the points alternate and shrink by a tenth.
  const auto trail = ShakeTrail(Lcg(1), 0.0f);
  for (int k = 1; k < 10; ++k) {
    // Four updates of 0.025 s make a tenth of a second, so swing point k is write number 4k. For k
    // = 3 the side is +1 and the fade 0.7, giving (0.7, 1.4, 0).
    const Vector3& at = trail[static_cast<std::size_t>(4 * k - 1)];  // frame ending at k / 10 s
    const float side = k % 2 == 1 ? 1.0f : -1.0f;
    const float fade = 1.0f - k / 10.0f;
    ExpectNear(at, {side * fade, 2.0f * side * fade, 0.0f});
  }
}

TEST_F(Shapes, ShakeDrawsFromTheEngineByDefaultSoASeedReplaysIt) {
  engine::Random::InitState(42);
  const auto first = ShakeTrail({});
  // The first shake has used up draws, so the engine's generator must be seeded again for the
  // second to replay it.
  engine::Random::InitState(42);
  const auto again = ShakeTrail({});
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t i = 0; i < first.size(); ++i) ExpectNear(first[i], again[i], 0.0f);
}

}  // namespace
