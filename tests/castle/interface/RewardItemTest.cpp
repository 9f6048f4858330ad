// Award icons and the task panel's award preview.
#include <gtest/gtest.h>

#include <string>

#include "castle/interface/RewardItem.h"
#include "castle/interface/RewardPanel.h"
#include "core/ui/UiShapes.h"
#include "engine/objects/Prefabs.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

// Registers the icon prefab once per test, before NewItem instantiates it by path. Each call to
// NewItem builds a separate icon, so sizes and texts set by one entry cannot carry over into the
// next.
class RewardIcons : public testing_support::EngineFixture {
 protected:
  RewardIcons() { game::RewardItem::RegisterPrefab(); }
  static game::RewardItem& NewItem() {
    engine::GameObject* go = engine::Prefabs::Instantiate(game::RewardItem::kPrefabPath);
    return *go->GetComponent<game::RewardItem>();
  }
  static engine::Vector2 IconSize(const game::RewardItem& item) {
    return static_cast<engine::RectTransform&>(item.image->transform()).sizeDelta();
  }
};

struct IconCase {
  const char* entry;
  const char* text;
  bool badge;
};

TEST_F(RewardIcons, EveryRewardTypeShowsItsDrawnIcon) {
  // Types 0 to 7 are the whole accepted range. Checking the file as well as the sprite catches a
  // type whose sprite has a name but no picture behind it.
  for (int type = 0; type < 8; ++type) {
    game::RewardItem& item = NewItem();
    ASSERT_TRUE(item.Enter(std::to_string(type) + ",1")) << type;
    ASSERT_TRUE(item.image->sprite()) << type;
    EXPECT_TRUE(item.image->sprite()->file) << "no picture for reward type " << type << ": "
                                            << item.image->sprite()->name;
  }
}

TEST_F(RewardIcons, EachEntryReadsAsTheIconShowsIt) {
  // An entry is "type,count". For type 0 the count is minutes, written as a clock with hours only
  // from 60 up: 65 gives 1:05:00 and 30 gives 30:00. Type 7 shows the bare number and type 5 puts
  // an x before it.
  const IconCase cases[] = {
      {"0,65", "1:05:00", true}, {"0,30", "30:00", true}, {"0,120", "2:00:00", true},
      {"0,90", "1:30:00", true}, {"7,500", "500", false}, {"5,2", "x2", false},
  };
  for (const IconCase& c : cases) {
    game::RewardItem& item = NewItem();
    ASSERT_TRUE(item.Enter(c.entry)) << c.entry;
    EXPECT_EQ(item.detailText->text(), c.text) << c.entry;
    EXPECT_EQ(item.unlimitImage->activeSelf(), c.badge) << c.entry;
  }
}

TEST_F(RewardIcons, CoinsAndLivesHaveTheirFixedSizes) {
  game::RewardItem& coin = NewItem();
  coin.Enter("7,500");
  EXPECT_EQ(coin.detailText->fontSize(), 30);
  EXPECT_FLOAT_EQ(IconSize(coin).x, 100);
  EXPECT_FLOAT_EQ(IconSize(coin).y, 90);
  game::RewardItem& life = NewItem();
  life.Enter("0,30");
  EXPECT_FLOAT_EQ(IconSize(life).x, 73);
  EXPECT_FLOAT_EQ(IconSize(life).y, 60);
  EXPECT_EQ(life.rewardInfos.rewardType, 0);
  EXPECT_EQ(life.rewardInfos.rewardNum, 30);
}

TEST_F(RewardIcons, AnEntryOutsideTheKindsIsSkippedWithALoggedError) {
  // The entries cover a type just above the range, one below it, a type that is no number, a
  // missing count and an empty text. Enter must answer false for each of them.
  for (const char* entry : {"8,5", "-1,2", "x,1", "7", ""}) {
    game::RewardItem& item = NewItem();
    EXPECT_FALSE(item.Enter(entry)) << entry;
  }
  EXPECT_TRUE(log.Contains("award type 8 is not 0..7"));
}

TEST_F(RewardIcons, ThePreviewSizesItsGridAndPanelToTheEntries) {
  engine::GameObject& canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
  engine::RectTransform& root = game::UiShapes::Place("rewardPanel", canvas.transform(), {10, 10}, {0, 0});
  auto& panel = root.gameObject().AddComponent<game::RewardPanel>();
  panel.grid = &game::UiShapes::Place("grid", root, {10, 10}, {0, 0});
  panel.ShowAward("7,500;0,30");
  // Two entries at 100 each make the grid 200 wide, and the panel adds 40 to the width and 20 to
  // the height: 240 by 140.
  EXPECT_FLOAT_EQ(panel.grid->sizeDelta().x, 200);
  EXPECT_FLOAT_EQ(panel.grid->sizeDelta().y, 120);
  EXPECT_FLOAT_EQ(root.sizeDelta().x, 240);
  EXPECT_FLOAT_EQ(root.sizeDelta().y, 140);
  // Empty entries and a bad one take no place.
  panel.ShowAward("7,500;;9,1;0,30;5,2");
  Step();
  // Three of the five pieces are valid, so the grid is 3 x 100 = 300 wide. A width of 500 would
  // mean the two icons of the first call were still counted.
  EXPECT_FLOAT_EQ(panel.grid->sizeDelta().x, 300);
  EXPECT_FLOAT_EQ(root.sizeDelta().x, 340);
}

}  // namespace
