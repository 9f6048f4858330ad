// TrailRenderer: points while emitting, ageing out, clearing.
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

// Moves an object one step per frame and checks how many points its trail holds while emitting,
// after emission stops and after Clear.
class TrailRendererTest : public testing_support::EngineFixture {};

TEST_F(TrailRendererTest, KeepsTheLastSecondsOfMovementWhileEmitting) {
  auto& trail = engine::GameObject::Create("coin").AddComponent<engine::TrailRenderer>();
  trail.SetTime(0.35f);
  for (int i = 0; i < 3; ++i) {
    trail.transform().SetPosition({static_cast<float>(i), 0, 0});
    Step(1, 0.1f);
  }
  EXPECT_EQ(trail.positionCount(), 3);
  EXPECT_EQ(trail.GetPosition(0), engine::Vector3(0, 0, 0));
  Step(1, 0.1f);  // standing still adds nothing
  EXPECT_EQ(trail.positionCount(), 3);
  trail.SetEmitting(false);
  trail.transform().SetPosition({5, 0, 0});
  Step(1, 0.1f);
  // At 0.5 s the points are 0.4, 0.3 and 0.2 s old, and only the first exceeds the 0.35 s limit.
  EXPECT_EQ(trail.positionCount(), 2);  // the oldest aged out, nothing new
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
  // With no points left, index 0 gives the zero vector.
  EXPECT_EQ(trail.GetPosition(0), engine::Vector3::zero());
}

}  // namespace
