// The castle items' effect copies: a template the item table names but nothing makes yet.
#include "castle/items/ItemLooks.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

// Drives the creation of item effects through its three outcomes: a copy placed under the item, a
// missing template, and a path that leaves the resources. The last two both return null and differ
// only in how they are logged, so those tests count log lines by type as well as checking the
// result.
class ItemLooksEffects : public testing_support::EngineFixture {};

TEST_F(ItemLooksEffects, AnEffectWithoutATemplateIsSkippedWithOneWarningAndNoError) {
  engine::GameObject& parent = engine::GameObject::Create("Item_203");
  testing_support::LogCapture log;
  // The same missing path is asked for three times but may warn only once, so an item that keeps
  // asking does not flood the log.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(game::ItemLooks::CreateEffect("Effect/Eff/Castle/eff_not_made_yet", parent.transform()), nullptr);
  }
  EXPECT_EQ(log.CountContaining("eff_not_made_yet"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(ItemLooksEffects, AnEffectWithATemplateIsCopiedUnderTheItem) {
  // The builder has to create its object under the transform it is handed; the parent check below
  // depends on that.
  engine::Prefabs::Register("Effect/Eff/Castle/eff_made", [](engine::Transform& under) -> engine::GameObject& {
    return engine::GameObject::Create("eff_made", &under);
  });
  engine::GameObject& parent = engine::GameObject::Create("Item_101");
  engine::GameObject* effect = game::ItemLooks::CreateEffect("Effect/Eff/Castle/eff_made", parent.transform());
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().parent(), &parent.transform());
}

TEST_F(ItemLooksEffects, AnEffectOutsideTheResourcesIsRefusedAsAnError) {
  engine::GameObject& parent = engine::GameObject::Create("Item_102");
  testing_support::LogCapture log;
  EXPECT_EQ(game::ItemLooks::CreateEffect("../../etc/passwd", parent.transform()), nullptr);
  // A path that climbs out is an error, unlike a template that is merely absent, which is a
  // warning.
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

}  // namespace
