// A story in a castle with rooms: its built items recorded at the end with their look, a room
// opened through the castle, and a build step's item stopped when the step is skipped.
#include <gtest/gtest.h>

#include <string>

#include "PlotScene.h"
#include "castle/scene/CastleManager.h"
#include "castle/items/ItemAnim.h"
#include "castle/scene/RoomManager.h"
#include "engine/render/SpriteRenderer.h"
#include "story/PlotItemAniManager.h"

namespace {

using game::CDAction;
using namespace testing_support;

class PlotCastleTest : public PlotScene {
 protected:
  PlotCastleTest() {
    engine::GameObject& go = engine::GameObject::Create("CastleManager");
    // Kept inactive while the rooms are added and switched on only when both are in place, so the
    // castle never runs half built; the plot starts after that.
    go.SetActive(false);
    castleRooms = &go.AddComponent<game::CastleManager>();
    for (int r = 0; r < 2; ++r) {
      engine::GameObject& roomGo = engine::GameObject::Create("Room" + std::to_string(r));
      engine::GameObject::Create("Wall", &roomGo.transform()).AddComponent<engine::SpriteRenderer>();
      game::RoomManager& room = roomGo.AddComponent<game::RoomManager>();
      for (int i = 0; i < 2; ++i) {
        room.items.emplace_back(&engine::GameObject::Create("Item", &roomGo.transform()).AddComponent<game::ItemAnim>());
      }
      castleRooms->rooms.emplace_back(&room);
    }
    go.SetActive(true);
    StartPlot();
  }
  game::CastleManager* castleRooms = nullptr;
};

TEST_F(PlotCastleTest, TheBuiltItemsAreRecordedWithTheirLookAtTheEnd) {
  game::ItemAnim* built = castleRooms->GetItem(1, 0);
  ASSERT_NE(built, nullptr);
  built->selectImage = 2;
  CDAction first = BuildAction();
  first.buildConfig.roomID = 0;
  first.buildConfig.itemID = 1;
  CDAction second = BuildAction();
  second.buildConfig.roomID = 1;
  second.buildConfig.itemID = 0;
  // The castle has rooms 0 and 1 only, so room 5 finds nothing; the item number is left as the
  // helper sets it, 1 as the log line shows.
  CDAction missing = BuildAction();
  missing.buildConfig.roomID = 5;
  game::Task task = TaskOf({first, second, missing});
  plot->StartNewPlot(&task);
  EXPECT_TRUE(record().unlockItemInfo.empty()) << "recorded only at the end";
  ASSERT_GT(SecondsUntilPlotEnds(2.0f), 0.0f);
  // The records follow the order of the build steps: room 0 item 1, then room 1 item 0. Only the
  // second was given a look, 2, before the plot started.
  ASSERT_EQ(record().unlockItemInfo.size(), 2u) << "the missing item is skipped";
  const game::ItemAnim* plain = castleRooms->GetItem(0, 1);
  EXPECT_EQ(record().unlockItemInfo[0].roomID, plain->roomID);
  EXPECT_EQ(record().unlockItemInfo[0].itemID, plain->itemID);
  EXPECT_EQ(record().unlockItemInfo[0].selectIndex, 0) << "an item without a look gets the first";
  EXPECT_EQ(record().unlockItemInfo[1].selectIndex, 2);
  EXPECT_TRUE(log.Contains("no item 1 in room 5"));
}

TEST_F(PlotCastleTest, ARoomStepEndsWhenTheCastleHasOpenedTheRoom) {
  CDAction open;
  open.otherConfig.isSet = true;
  open.otherConfig.unlockRoomID = 1;
  game::Task task = TaskOf({open});
  plot->StartNewPlot(&task);
  // Three frames are too few for the unlock effect, so the step must still be open; afterwards the
  // castle has ten seconds to end it.
  Step(3);
  EXPECT_FALSE(plot->isPlotFinish) << "the room's unlock effect runs";
  EXPECT_GT(SecondsUntilPlotEnds(10.0f), 0.0f);
  EXPECT_EQ(record().UnlockRoomIDList, std::vector<int32_t>{1});
}

TEST_F(PlotCastleTest, TheCastleReportsReachTheStoryPlayer) {
  EXPECT_EQ(game::CastleStory::Instance(), plot);
  // The empty second action leaves the plot something to do after the build step, so that
  // CancelStory has a running story to end.
  game::Task task = TaskOf({BuildAction(), EmptyAction()});
  plot->StartNewPlot(&task);
  // The report takes effect within the call, with no frame in between.
  game::CastleStory::ReportItemAniFinish();
  EXPECT_TRUE(plot->isStepFinished) << "the item's report ends the build step";
  game::CastleStory::CancelStory();
  EXPECT_TRUE(plot->isPlotFinish);
}

}  // namespace
