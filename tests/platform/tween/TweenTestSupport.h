// Shared fixture of the tween tests: a clean manager and frames on virtual time.
#pragma once

#include <gtest/gtest.h>

#include "tween/TweenManager.h"

namespace tween_test {

// A binary-exact frame time, so frame k sits at exactly k / 8 seconds.
constexpr float kFrame = 0.125f;

class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override { tween::TweenManager::Reset(); }
  void TearDown() override { tween::TweenManager::Reset(); }

  static void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) tween::TweenManager::Update(dt, dt);
  }
};

}  // namespace tween_test
