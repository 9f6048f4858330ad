// Test fixture: a fresh engine on virtual time for every test, with the log captured.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace testing_support {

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

  LogCapture log;
};

}  // namespace testing_support
