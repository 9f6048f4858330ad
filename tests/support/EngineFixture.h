// Test fixture: a fresh engine on virtual time for every test, with the log captured.
#pragma once

#include <chrono>
#include <functional>

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace testing_support {

// Frames as a run on a fixed frame time plays them: each one starts once the game's requests in
// flight have been answered (or are past their own real-time limit), so loopback answers land on
// the same frame however busy the machine is.
void StepWithIo(int frames = 1, float dt = 1.0f / 60.0f);
// Steps with I/O until the condition holds (checked before each frame). `limit` of real time only
// guards against a hang; it is no timing.
bool StepUntilWithIo(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(60),
                     float dt = 1.0f / 60.0f);

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  // The engine is reset here, so derived fixtures may create objects in their members.
  EngineFixture();
  ~EngineFixture() override;

  // Runs whole frames of the given frame time.
  static void Step(int frames = 1, float dt = kFrameTime);
  // Steps until the condition holds (checked before each frame); false if it never did.
  static bool StepUntil(const std::function<bool()>& condition, int maxFrames = 10000,
                        float dt = kFrameTime);
  // The same, for derived fixtures.
  static void StepWithIo(int frames = 1, float dt = kFrameTime) { testing_support::StepWithIo(frames, dt); }
  static bool StepUntilWithIo(const std::function<bool()>& condition,
                              std::chrono::seconds limit = std::chrono::seconds(60), float dt = kFrameTime) {
    return testing_support::StepUntilWithIo(condition, limit, dt);
  }

  LogCapture log;
};

}  // namespace testing_support
