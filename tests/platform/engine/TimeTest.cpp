// The frame clock: scaled and unscaled time, frame count, time scale limits.
#include <limits>

#include <gtest/gtest.h>

#include "engine/objects/Runtime.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::Time;

// Drives the frame clock with fixed steps through the fixture and compares its running totals, its
// scale limits and its state after a reset, so no test depends on real time.
class Clock : public testing_support::EngineFixture {};

TEST_F(Clock, ScaledAndUnscaledTimeAdvanceEachFrame) {
  EXPECT_EQ(Time::frameCount(), 0);
  Step(2, 0.1f);
  Time::SetTimeScale(0.5f);
  Step(2, 0.1f);
  EXPECT_EQ(Time::frameCount(), 4);
  EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-6f);
  // Two frames at scale 1 add 0.2 and two at scale 0.5 add 0.1, giving 0.3, while unscaled time
  // adds 0.4.
  EXPECT_NEAR(Time::time(), 0.3f, 1e-6f);
  EXPECT_NEAR(Time::unscaledTime(), 0.4f, 1e-6f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.4f, 1e-6f) << "virtual clock";
}

TEST_F(Clock, TimeScaleIsClampedAndBadFrameTimesCountAsZero) {
  Time::SetTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  Time::SetTimeScale(1000.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 100.0f);
  Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  // NaN cannot be clamped to either end, so the previous scale of 100 stays.
  EXPECT_FLOAT_EQ(Time::timeScale(), 100.0f);
  EXPECT_EQ(log.CountContaining("out of range"), 3u);
  Time::SetTimeScale(1.0f);
  engine::Runtime::Step(-0.5f);
  engine::Runtime::Step(std::numeric_limits<float>::infinity());
  // A negative or infinite step still counts as a frame but adds no time.
  EXPECT_EQ(Time::frameCount(), 2);
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
  EXPECT_EQ(log.CountContaining("Frame time"), 2u);
}

TEST_F(Clock, ResetStartsOver) {
  Step(3, 0.5f);
  Time::SetTimeScale(2.0f);
  engine::Runtime::Reset();
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
