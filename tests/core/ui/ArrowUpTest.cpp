// The hint arrow bobs 30 units above where it started and back, for ever.
#include "core/ui/ArrowUp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"

namespace {

class ArrowUpTest : public testing_support::EngineFixture {};

TEST_F(ArrowUpTest, BobsBetweenItsStartAnd30UnitsAbove) {
  engine::GameObject& arrow = engine::GameObject::Create("Arrow");
  arrow.transform().SetLocalPosition({4.0f, 10.0f, 0.0f});
  const auto& component = arrow.AddComponent<game::ArrowUp>();
  Step();
  EXPECT_EQ(component.startPosition, engine::Vector3(4.0f, 10.0f, 0.0f));

  float highest = 10.0f;
  float lowest = 40.0f;
  // Four seconds: up, down, up, down.
  for (int frame = 0; frame < 240; ++frame) {
    Step();
    const engine::Vector3 p = arrow.transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 4.0f);
    highest = std::max(highest, p.y);
    lowest = std::min(lowest, p.y);
    // Each loop takes a second (60 frames); the way down mirrors the way up.
    if (frame == 59) EXPECT_GT(p.y, 39.9f);
    if (frame == 119) EXPECT_LT(p.y, 10.1f);
    if (frame == 179) EXPECT_GT(p.y, 39.9f);
  }
  EXPECT_NEAR(highest, 40.0f, 0.01f);
  EXPECT_NEAR(lowest, 10.0f, 0.5f);
}

TEST_F(ArrowUpTest, DestroyedArrowStopsItsTween) {
  engine::GameObject& arrow = engine::GameObject::Create("Arrow");
  arrow.AddComponent<game::ArrowUp>();
  Step(10);
  engine::Object::Destroy(&arrow);
  Step(60);
  EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception), 0u);
}

}  // namespace
