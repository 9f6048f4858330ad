// Each easing family checked frame by frame against the classic (t, b, c, d) equations.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "TweenTestSupport.h"
#include "tween/Easing.h"
#include "tween/Tweens.h"

namespace {

using tween::Ease;
using tween_test::kFrame;
using tween_test::TweenFixture;

constexpr double kPi = std::numbers::pi;
// Coefficient of the back curves. InBack multiplies by (kS + 1) * t - kS, which is negative until
// t reaches about 0.63, so the curve first moves away from its goal.
constexpr double kS = 1.70158;

using Reference = double (*)(double t, double b, double c, double d);

// In this and the functions below t is the elapsed time, b the start value, c the change (not the
// end value) and d the duration. A move from 2 to 7 therefore has b = 2 and c = 5.
double Linear(double t, double b, double c, double d) { return c * t / d + b; }
double InQuad(double t, double b, double c, double d) {
  t /= d;
  return c * t * t + b;
}
// With t scaled to 0..1 this is c * t * (2 - t) + b. A quarter of the way through, it has covered
// 0.4375 of the change.
double OutQuad(double t, double b, double c, double d) {
  t /= d;
  return -c * t * (t - 2) + b;
}
// Dividing by half the duration makes t run from 0 to 2, so the branch at 1 is the midpoint. Both
// branches give b + c / 2 there, which keeps the curve unbroken.
double InOutQuad(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t + b;
  t -= 1;
  return -c / 2 * (t * (t - 2) - 1) + b;
}
double InCubic(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t + b;
}
// Time is shifted to run from -1 to 0, so the cube plus 1 climbs from 0 to 1 and flattens at the
// end.
double OutCubic(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * t + 1) + b;
}
// The second half shifts t by 2 to run from -1 to 0. At the midpoint that is c / 2 * (-1 + 2), the
// same c / 2 the first half reaches.
double InOutCubic(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t + 2) + b;
}
double InQuart(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t + b;
}
// A fourth power is positive on both sides of zero, so the sign is flipped here where the cubic
// and quintic forms add 1: at t = -1 the bracket is 0 and at t = 0 it gives c.
double OutQuart(double t, double b, double c, double d) {
  t = t / d - 1;
  return -c * (t * t * t * t - 1) + b;
}
double InOutQuart(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t * t + b;
  t -= 2;
  return -c / 2 * (t * t * t * t - 2) + b;
}
double InQuint(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t * t + b;
}
double OutQuint(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * t * t * t + 1) + b;
}
double InOutQuint(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t * t * t + 2) + b;
}
// A quarter of a cosine wave: at t = 0 the -c and +c cancel and leave b, and at t = d the cosine
// is 0 and leaves b + c.
double InSine(double t, double b, double c, double d) {
  return -c * std::cos(t / d * (kPi / 2)) + c + b;
}
double OutSine(double t, double b, double c, double d) {
  return c * std::sin(t / d * (kPi / 2)) + b;
}
double InOutSine(double t, double b, double c, double d) {
  return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}
// The power never reaches zero. At t = 0 it would still be 2^-10, which for a change of 5 is about
// 0.005 above the start, so the start is returned directly.
double InExpo(double t, double b, double c, double d) {
  return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b;
}
// The end is a special case for the same reason: the formula stops 1/1024 of the change short. The
// exact comparison works because twelve frames of 1/8 s add up to 1.5 without rounding.
double OutExpo(double t, double b, double c, double d) {
  return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b;
}
double InOutExpo(double t, double b, double c, double d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  t /= d / 2;
  if (t < 1) return c / 2 * std::pow(2, 10 * (t - 1)) + b;
  t -= 1;
  return c / 2 * (-std::pow(2, -10 * t) + 2) + b;
}
// The square root needs t / d to stay within 1; beyond the duration the result would be NaN.
double InCirc(double t, double b, double c, double d) {
  t /= d;
  return -c * (std::sqrt(1 - t * t) - 1) + b;
}
double OutCirc(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * std::sqrt(1 - t * t) + b;
}
double InOutCirc(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
  t -= 2;
  return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}
// A sine whose amplitude grows by 2^(10t). Its period p is 0.3 of the duration, and the shift s of
// a quarter period puts the sine at -1 when t arrives at the end, so the outer minus gives the
// full change. The two early returns pin the ends, since the start of the formula is slightly off
// b.
double InElastic(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d;
  if (t == 1) return b + c;
  const double p = d * 0.3;
  const double s = p / 4;
  t -= 1;
  return -(c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
double OutElastic(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d;
  if (t == 1) return b + c;
  const double p = d * 0.3;
  const double s = p / 4;
  return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
// Here t counts half durations from 0 to 2, hence the end test against 2. At the join t - 1 is 0
// and the sine is -1, so the first branch gives 0.5 * c and the second -0.5 * c + c, which agree.
double InOutElastic(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d / 2;
  if (t == 2) return b + c;
  const double p = d * (0.3 * 1.5);
  const double s = p / 4;
  if (t < 1) {
    t -= 1;
    return -0.5 * (c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
  }
  t -= 1;
  return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5 + c + b;
}
double InBack(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * ((kS + 1) * t - kS) + b;
}
double OutBack(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * ((kS + 1) * t + kS) + 1) + b;
}
// The coefficient is enlarged to about 2.595 before use because each half covers just half of the
// change. Both halves must use the same s.
double InOutBack(double t, double b, double c, double d) {
  const double s = kS * 1.525;
  t /= d / 2;
  if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
  t -= 2;
  return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}
// Four parabolas of the same steepness, 7.5625 being 2.75 squared. The offsets make neighbours
// meet at the full change: at t = 2 / 2.75 the second gives 0.25 + 0.75 and the third 0.0625 +
// 0.9375, both 1.
double OutBounce(double t, double b, double c, double d) {
  t /= d;
  if (t < 1 / 2.75) return c * (7.5625 * t * t) + b;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return c * (7.5625 * t * t + 0.75) + b;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return c * (7.5625 * t * t + 0.9375) + b;
  }
  t -= 2.625 / 2.75;
  return c * (7.5625 * t * t + 0.984375) + b;
}
// OutBounce played backwards in time and turned upside down. The inner call gets a start of 0 so
// that b is added once.
double InBounce(double t, double b, double c, double d) {
  return c - OutBounce(d - t, 0, c, d) + b;
}
// Each half runs a whole bounce at double speed and half height. At t = d / 2 the second branch
// starts from OutBounce(0) = 0, which leaves c / 2 + b.
double InOutBounce(double t, double b, double c, double d) {
  if (t < d / 2) return InBounce(t * 2, 0, c, d) * 0.5 + b;
  return OutBounce(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
}

// Pairs an ease with its reference equation. The name also becomes the test's name, so it must be
// unique and made of letters and digits.
struct EaseCase {
  const char* name;
  Ease ease;
  Reference reference;
};

const EaseCase kCases[] = {
    {"Linear", Ease::Linear, Linear},
    {"InSine", Ease::InSine, InSine},
    {"OutSine", Ease::OutSine, OutSine},
    {"InOutSine", Ease::InOutSine, InOutSine},
    {"InQuad", Ease::InQuad, InQuad},
    {"OutQuad", Ease::OutQuad, OutQuad},
    {"InOutQuad", Ease::InOutQuad, InOutQuad},
    {"InCubic", Ease::InCubic, InCubic},
    {"OutCubic", Ease::OutCubic, OutCubic},
    {"InOutCubic", Ease::InOutCubic, InOutCubic},
    {"InQuart", Ease::InQuart, InQuart},
    {"OutQuart", Ease::OutQuart, OutQuart},
    {"InOutQuart", Ease::InOutQuart, InOutQuart},
    {"InQuint", Ease::InQuint, InQuint},
    {"OutQuint", Ease::OutQuint, OutQuint},
    {"InOutQuint", Ease::InOutQuint, InOutQuint},
    {"InExpo", Ease::InExpo, InExpo},
    {"OutExpo", Ease::OutExpo, OutExpo},
    {"InOutExpo", Ease::InOutExpo, InOutExpo},
    {"InCirc", Ease::InCirc, InCirc},
    {"OutCirc", Ease::OutCirc, OutCirc},
    {"InOutCirc", Ease::InOutCirc, InOutCirc},
    {"InElastic", Ease::InElastic, InElastic},
    {"OutElastic", Ease::OutElastic, OutElastic},
    {"InOutElastic", Ease::InOutElastic, InOutElastic},
    {"InBack", Ease::InBack, InBack},
    {"OutBack", Ease::OutBack, OutBack},
    {"InOutBack", Ease::InOutBack, InOutBack},
    {"InBounce", Ease::InBounce, InBounce},
    {"OutBounce", Ease::OutBounce, OutBounce},
    {"InOutBounce", Ease::InOutBounce, InOutBounce},
};

// Combines the shared tween fixture with a parameter; testing::TestWithParam would bring a second
// testing::Test base.
class EaseFamily : public TweenFixture, public ::testing::WithParamInterface<EaseCase> {};

// A float from 2 to 7 over 1.5 s, read after every frame of 1/8 s.
TEST_P(EaseFamily, ValueAtEachFrameFollowsTheEquation) {
  const EaseCase& c = GetParam();
  float value = 2.0f;
  auto t = tween::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 7.0f, 1.5f);
  t->SetEase(c.ease);
  for (int frame = 1; frame <= 12; ++frame) {
    Frames(1);
    // The tween is given its end value, 7, while the equation wants the change, 7 - 2 = 5. The
    // reference is computed from the frame number in double precision, so rounding gathered in the
    // tween's own time is not copied into the expected value.
    const double expected = c.reference(frame * kFrame, 2.0, 5.0, 1.5);
    ASSERT_NEAR(value, expected, 2e-5) << c.name << " at frame " << frame;
  }
  // Frame 12 is exactly 1.5 s: the tween must then have landed on its end and finished, without
  // needing a further frame.
  EXPECT_FLOAT_EQ(value, 7.0f);
  EXPECT_FALSE(t->IsActive());
}

INSTANTIATE_TEST_SUITE_P(All, EaseFamily, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Overshooting eases really leave the range on the way (a clamp would hide them).
TEST_F(TweenFixture, BackEasesOvershootBothEnds) {
  // By the equations above, InBack at 0.2 is about -0.046 and OutBack at 0.8 about 1.046.
  EXPECT_LT(tween::Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(tween::Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

// The returned tween is not kept, yet it goes on running. Two frames of a one-second tween are a
// quarter of the way, where OutQuad gives 0.4375 and a linear ease would give 0.25.
TEST_F(TweenFixture, UnsetEaseIsOutQuad) {
  float value = 0.0f;
  tween::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
  Frames(2);
  EXPECT_NEAR(value, OutQuad(0.25, 0, 1, 1), 1e-6);
}

TEST_F(TweenFixture, CustomCurveDrivesProgress) {
  float value = 0.0f;
  auto t = tween::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 10.0f, 1.0f);
  // A curve that holds the start for the first half, then jumps to three quarters.
  t->SetEase([](float p) { return p < 0.5f ? 0.0f : 0.75f + 0.25f * (p - 0.5f) * 2.0f; });
  // Progress is 0.375 after three frames, still in the flat half. The fourth reaches 0.5, where
  // the curve returns 0.75, and the sixth 0.75, where it returns 0.75 + 0.25 * 0.25 * 2 = 0.875.
  Frames(3);
  EXPECT_FLOAT_EQ(value, 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(value, 7.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 8.75f);
}

}  // namespace
