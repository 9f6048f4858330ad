// Vectors, rotations, colours, rectangles and float helpers.
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// Checks the math types against values worked out by hand. Rotations run from a table through one
// parameterised test, which turns a vector and then rebuilds the rotation from its own Euler
// angles; the remaining tests call the functions directly. Vectors that come out of a rotation are
// compared component by component within a tolerance, since the float arithmetic leaves small
// errors.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct RotateCase {
  Vector3 euler;
  Vector3 input;
  Vector3 output;
};

class EulerRotation : public testing::TestWithParam<RotateCase> {};

TEST_P(EulerRotation, RotatesAndRoundTrips) {
  const auto& c = GetParam();
  const Quaternion q = Quaternion::Euler(c.euler);
  ExpectNear(q * c.input, c.output);
  // Compares rotations rather than angles, because different Euler triples can describe the same
  // rotation, for instance when x is 90.
  EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q);
}

// Angles are in degrees. The row {90, 90, 0} pins the order: x first takes +z to -y, which the y
// turn leaves alone, whereas y first would end at +x. The row with a zero input proves nothing
// about turning and is there for the round trip of three mixed angles.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerRotation,
    testing::Values(RotateCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                    RotateCase{{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                    RotateCase{{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                    RotateCase{{0, 0, -90}, {1, 0, 0}, {0, -1, 0}},
                    // z first, then x, then y.
                    RotateCase{{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
                    RotateCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
                    RotateCase{{30, 45, 60}, {0, 0, 0}, {0, 0, 0}},
                    RotateCase{{90, 0, 0}, {1, 0, 0}, {1, 0, 0}}));

TEST(Quaternion, EulerAnglesAreInZeroTo360) {
  // -20 comes back as 340, and a full turn of 360 as 0.
  ExpectNear(Quaternion::Euler(10, -20, 30).eulerAngles(), {10, 340, 30});
  ExpectNear(Quaternion::Euler(0, 0, 0).eulerAngles(), {0, 0, 0});
  ExpectNear(Quaternion::Euler(0, 0, 360).eulerAngles(), {0, 0, 0});
}

TEST(Quaternion, AngleAxisSlerpAndInverse) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
  EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b) << "clamped";
  EXPECT_TRUE(Quaternion::Inverse(b) * b == Quaternion::identity());
  // A zero axis gives no direction to turn about, so the result is no rotation.
  EXPECT_TRUE(Quaternion::AngleAxis(30, Vector3::zero()) == Quaternion::identity());
  const Quaternion neg{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(neg == b) << "q and -q are the same rotation";
}

TEST(Mathf, RoundsHalvesToEven) {
  const struct {
    float in;
    // A half goes to the even neighbour: 0.5 gives 0 and 2.5 gives 2, where rounding halves away
    // from zero would give 1 and 3.
    int out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.6f, 3}, {-2.4f, -2}};
  for (const auto& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(Mathf, InterpolationAndClamping) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0) << "no division by zero";
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, 2.5f), 0.25f);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(-1), 0);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  // Only 1 is left to go, so a step of 3 stops at the target instead of passing it.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  // The short way from 350 to 10 crosses 360: +20, not -340.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  // Wraps into the range from 0, unlike fmod, which would keep the sign and give -1.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
  // Climbs to 2, then comes back by the remaining 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Vectors, ArithmeticAndComparison) {
  EXPECT_TRUE((Vector3{1, 2, 3} + Vector3{1, 1, 1}) == (Vector3{2, 3, 4}));
  EXPECT_FLOAT_EQ((Vector3{3, 4, 0}).magnitude(), 5);
  // A zero vector has no direction and stays zero instead of dividing by its length.
  EXPECT_TRUE(Vector3::zero().normalized() == Vector3::zero());
  EXPECT_TRUE(Vector3::Cross(Vector3::right(), Vector3::up()) == Vector3::forward());
  EXPECT_TRUE(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4) == (Vector3{4, 0, 0}));
  // The conversion to Vector2 is implicit and drops z.
  const engine::Vector2 v = Vector3{1, 2, 3};
  EXPECT_TRUE(v == (engine::Vector2{1, 2}));
  EXPECT_FLOAT_EQ(engine::Vector2::Distance({0, 0}, {3, 4}), 5);
}

TEST(Rect, ContainsAndOverlaps) {
  const engine::Rect r{0, 0, 10, 5};
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_FALSE(r.Contains({10, 0})) << "upper edge is outside";
  EXPECT_TRUE(r.Contains({9.9f, 4.9f}));
  // A negative size extends back from the corner, so this covers x 0 to 10 and y 0 to 5.
  EXPECT_TRUE((engine::Rect{10, 5, -10, -5}).Contains({5, 2}));
  EXPECT_TRUE(r.Overlaps({9, 4, 5, 5}));
  // Sharing the edge at x = 10 is not an overlap.
  EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));
  EXPECT_TRUE(r.center() == (engine::Vector2{5, 2.5f}));
}

TEST(Color, LerpClampsAndCompares) {
  const auto mid = engine::Color::Lerp(engine::Color::black(), engine::Color::white(), 0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  // Black is opaque, so alpha stays 1 all the way to white.
  EXPECT_FLOAT_EQ(mid.a, 1.0f);
  EXPECT_EQ(engine::Color::Lerp(engine::Color::clear(), engine::Color::white(), 7),
            engine::Color::white());
}

}  // namespace
