// The obstacle introduction panels: one template for every panel the guide asks for, and the
// treasure the jewellery-box panel opens and closes.
#include <gtest/gtest.h>

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "levelui/GongGe_Treasure.h"
#include "levelui/Guide.h"
#include "levelui/GuideLayout.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

// Builds the obstacle introduction panels from their registered template and checks that each name
// the guide gives leads to a panel. For the jewellery box it also follows the treasure component,
// which passes opening and closing on to its chest: the chest switches its animation and shows or
// hides the pearl. The templates must be registered before a panel is instantiated, which the
// fixture's constructor does.
class IntroductionPanels : public testing_support::EngineFixture {
 protected:
  IntroductionPanels() { GuideLayout::RegisterTemplates(); }
  engine::GameObject& parent = engine::GameObject::Create<engine::RectTransform>("SkillRoot");
};

TEST_F(IntroductionPanels, EveryObstacleLevelOfTheGuideHasItsPanel) {
  int panels = 0;
  for (int32_t level : Guide::kGuidedLevels) {
    const std::string name = Guide::SkillPanelName(level);
    // An empty name means the level is guided without a panel. Such levels are skipped here, and
    // the count of 14 below catches a panel level whose name went missing.
    if (name.empty()) continue;
    ++panels;
    EXPECT_NE(engine::Prefabs::Instantiate(Guide::kSkillPanelPrefix + name, &parent.transform()), nullptr) << level;
  }
  EXPECT_EQ(panels, 14);
  EXPECT_EQ(Guide::SkillPanelName(221), "shoushihe");
  EXPECT_TRUE(Guide::SkillPanelName(9).empty()) << "a booster level has no panel";
}

TEST_F(IntroductionPanels, TheJewelleryBoxOpensOnceShowingItsPearlAndClosesHidingIt) {
  engine::GameObject* panel =
      engine::Prefabs::Instantiate(std::string(Guide::kSkillPanelPrefix) + "shoushihe", &parent.transform());
  ASSERT_NE(panel, nullptr);
  auto* treasure = panel->GetComponent<GongGe_Treasure>();
  ASSERT_NE(treasure, nullptr);
  StandByTreasureItem* chest = treasure->tr.get();
  ASSERT_NE(chest, nullptr);
  treasure->Open();
  EXPECT_EQ(chest->Ani->AnimationName(), "open1");
  EXPECT_TRUE(chest->Peral->gameObject().activeSelf());
  // The animation's name changes at once, but reaching its end takes frames. Being complete on
  // track 0 afterwards shows that it does not loop.
  Step(40);
  EXPECT_TRUE(chest->Ani->IsComplete(0)) << "played once";
  treasure->Close();
  EXPECT_EQ(chest->Ani->AnimationName(), "close2");
  // The pearl goes as soon as Close is called, with no frame run in between, so it does not wait
  // for the closing animation.
  EXPECT_FALSE(chest->Peral->gameObject().activeSelf());
}

}  // namespace
}  // namespace game
