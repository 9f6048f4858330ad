// The story's item step on virtual time: the build section's item plays its plain or staged
// effect once, one report per effect counts, and a missing item or room ends the step.
#include "story/PlotItemAniManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlotScene.h"
#include "castle/scene/CastleManager.h"
#include "castle/scene/CastleStory.h"
#include "castle/items/ItemAnim.h"
#include "castle/scene/RoomManager.h"

namespace {

using game::CDAction;
using game::PlotItemAniManager;
using namespace testing_support;

// An item that records the effects the story asks of it and reports nothing by itself.
class RecordingItem : public game::ItemAnim {
 public:
  // The defaulted equality lets a test compare a whole vector of calls at once, so a repeated,
  // missing or reordered call fails the check.
  struct Call {
    int stage;  // -1 for the plain effect
    float delay;
    bool operator==(const Call&) const = default;
  };
  void PlayEffect(float delay) override { calls.push_back({-1, delay}); }
  void PlayStageEffect(int stage, float delay) override { calls.push_back({stage, delay}); }
  std::vector<Call> calls;
};

class PlotItemAniManagerTest : public PlotScene {
 protected:
  // The castle object is switched off before its component is added and on again only once the
  // room list is filled, so anything tied to activation finds room 0 with its items in place. The
  // plot managers start after that, and only then is the instance fetched.
  PlotItemAniManagerTest() {
    engine::GameObject& go = engine::GameObject::Create("CastleManager");
    go.SetActive(false);
    castleRooms = &go.AddComponent<game::CastleManager>();
    engine::GameObject& roomGo = engine::GameObject::Create("Room0");
    game::RoomManager& room = roomGo.AddComponent<game::RoomManager>();
    for (int i = 0; i < 2; ++i) {
      // Each item is reachable twice: the room's list serves the game code and this raw pointer
      // serves the checks. Both lists fill in the same order, so items[1] is the item that itemID
      // 1 names.
      items.push_back(&engine::GameObject::Create("Item", &roomGo.transform()).AddComponent<RecordingItem>());
      room.items.emplace_back(items.back());
    }
    castleRooms->rooms.emplace_back(&room);
    go.SetActive(true);
    StartPlot();
    manager = PlotItemAniManager::Instance();
  }

  // Starts from the shared build action and overwrites only the place, stage and delay. The
  // indexes are not checked here, so tests can pass places outside the castle on purpose.
  static CDAction Build(int room, int item, int stage, float delay = 0.0f) {
    CDAction action = BuildAction();
    action.buildConfig.roomID = room;
    action.buildConfig.itemID = item;
    action.buildConfig.stageID = stage;
    action.buildConfig.delayTime = delay;
    return action;
  }

  game::CastleManager* castleRooms = nullptr;
  std::vector<RecordingItem*> items;
  PlotItemAniManager* manager = nullptr;
};

TEST_F(PlotItemAniManagerTest, AStageAboveZeroPlaysTheStagedEffectOfTheStageBeforeItAndZeroThePlainOne) {
  // Stage 3 is expected to arrive at the item as 2, while stage 0 arrives as the plain effect,
  // recorded as -1. The two actions use different items and delays, so a mix-up between the steps
  // would show.
  game::Task task = TaskOf({Build(0, 1, 3, 0.5f), Build(0, 0, 0, 0.25f)});
  plot->StartNewPlot(&task);
  EXPECT_TRUE(items[1]->calls.empty()) << "the item is looked up one frame after the start";
  Step();
  EXPECT_EQ(items[1]->calls, (std::vector<RecordingItem::Call>{{2, 0.5f}}));
  EXPECT_FALSE(manager->isStepFinished);
  Step(5);
  EXPECT_EQ(plot->currStep, 1) << "the step waits for the item";
  // The recording item stays silent, so the test sends the finish report itself. The three frames
  // after it cover the change of step and the one-frame wait before the second item is looked up.
  game::CastleStory::ReportItemAniFinish();
  Step(3);
  EXPECT_EQ(items[0]->calls, (std::vector<RecordingItem::Call>{{-1, 0.25f}}));
  EXPECT_EQ(items[1]->calls.size(), 1u) << "played once";
}

TEST_F(PlotItemAniManagerTest, TwoReportsFromOneEffectCompleteOneCondition) {
  CDAction build = Build(0, 0, 0);
  build.roleConfig = RoleAction(game::RoleType::Brena, {"Happy"}).roleConfig;
  game::Task task = TaskOf({build});
  plot->StartNewPlot(&task);
  Step();
  // The build's condition is entry 0 and this call appends the roles' condition as entry 1.
  plot->PlotInsertRoleAction();  // what the item's effect does when it starts
  ASSERT_EQ(plot->stepFinishCondition.size(), 2u);
  game::CastleStory::ReportItemAniFinish();
  // If this second report counted, it would fill entry 1 and the step would end while the roles
  // are still acting.
  game::CastleStory::ReportItemAniFinish();
  EXPECT_EQ(plot->stepFinishCondition, (std::vector<bool>{true, false})) << "the roles' condition stays open";
}

struct Missing {
  const char* name;
  int room;
  int item;
};

class PlotItemAniMissing : public PlotItemAniManagerTest, public ::testing::WithParamInterface<Missing> {};

TEST_P(PlotItemAniMissing, ReportsOneFrameAfterTheStart) {
  // The trailing five-second action gives the story a step to go on to, so it does not end
  // together with the build step.
  game::Task task = TaskOf({Build(GetParam().room, GetParam().item, 0), EmptyAction(5.0f)});
  plot->StartNewPlot(&task);
  // The condition is registered open within the start; the missing place is noticed a frame later,
  // like a found item.
  EXPECT_EQ(plot->stepFinishCondition, std::vector<bool>{false});
  Step();
  EXPECT_EQ(plot->stepFinishCondition, std::vector<bool>{true});
  EXPECT_TRUE(log.Contains("no item " + std::to_string(GetParam().item) + " in room " + std::to_string(GetParam().room)));
  for (const RecordingItem* item : items) EXPECT_TRUE(item->calls.empty());
}

// The fixture's castle has one room with two items, so the valid places are room 0 with item 0 or
// 1. Item 2, room 3 and room -1 each break one bound.
INSTANTIATE_TEST_SUITE_P(Places, PlotItemAniMissing,
                         ::testing::Values(Missing{"ItemPastTheRoomsList", 0, 2}, Missing{"RoomPastTheCastle", 3, 0},
                                           Missing{"NegativeRoom", -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotItemAniManagerTest, ALegacyKeyPlaysItsRowAndAnUnknownKeyThePreviousRowAgain) {
  // Here the text "1.x" plays stage 1 as it stands, unlike a build action, where stage 3 plays
  // stage 2. The "Chair" row names the other item, so a fallback to the wrong row would leave
  // items[1] with one call.
  manager->itemAniConfig = {{"Bed", 0, 1, "1.x", 0.0f, ""}, {"Chair", 0, 0, "", 0.0f, ""}};
  manager->StartItemAni("Bed");
  Step();
  EXPECT_EQ(items[1]->calls, (std::vector<RecordingItem::Call>{{1, 0.0f}})) << "the stage is read up to the '.'";
  manager->StartItemAni("Nothing");
  Step();
  EXPECT_EQ(items[1]->calls.size(), 2u);
}

TEST_F(PlotItemAniManagerTest, ALegacyKeyBeforeAnyRowReportsAtOnce) {
  PlotItemAniManager& fresh = *manager;
  // Clearing the current row recreates the state before any key was found. With no previous row to
  // replay, the manager has to finish the step itself or the plot would wait for good.
  fresh.currItemAniData.reset();
  fresh.StartItemAni("Nothing");
  Step();
  EXPECT_TRUE(fresh.isStepFinished);
}

}  // namespace
