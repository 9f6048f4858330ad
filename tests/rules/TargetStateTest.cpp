// Target counting: the to-collect count on removal, the flight each kind of target takes, and
// whether the current area's goals are met.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/messages/CollectVaseElement.h"
#include "core/events/LogicMessageType.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
#include "rules/ProcessTool.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"
#include "support/ScopedDataDir.h"

namespace game {
namespace {

using testing_support::PieceBoard;

// Plays a small board through the target counting and checks both tallies it keeps.
// UpdateTargetState lowers targetListByCollect as soon as a piece is removed, while targetList
// falls when the piece arrives, after a flight or at once for grass. The fixture sets up the UI
// manager, fresh user data and a 3 by 3 board that is the logic's current one, all before the test
// body. Tests then set targets, empty the message queues, make the call and read what was posted.
// The area tests call targetIsZero, which judges the board itself.
class TargetStateTest : public testing_support::EngineFixture {
 protected:
  TargetStateTest() {
    // The pearl test takes (0, 7, 0) as the end of the flight, so moving this object changes the
    // flight time expected there.
    engine::GameObject::Create("GameSceneUI").AddComponent<GameSceneUIManager>().transform().SetPosition({0, 7, 0});
    UserDataManager::Reset();
    UserDataManager::Instance().SetUserData(UserData{});
    b.logic->currentBoard = b.board;
  }
  // The body runs before the members are destroyed, so the user data is reset while the data
  // folder and board still exist.
  ~TargetStateTest() override { UserDataManager::Reset(); }

  testing_support::ScopedDataDir data;
  PieceBoard b{3, 3};
};

TEST_F(TargetStateTest, EachTargetKindTakesItsFlight) {
  // Each row removes one piece of the given code and names the target slot it must lower. A scale
  // of 0 means that the scale is not checked.
  const struct {
    int code;
    int slot;
    RenderMessageType render;  // ignored for the butterfly, which flies as a logic message
    bool logic;
    float scale;
  } cases[] = {
      {2, 1, RenderMessageType::CollectStandardElement, false, 0},
      {23, 9, RenderMessageType::ButterFly, true, 0},
      {52, 12, RenderMessageType::CollectPearl, false, 0.5f},
      {22, 10, RenderMessageType::CollectVaseElement, false, 0.5f},
      {1100000, 7, RenderMessageType::CollectVaseElement, false, 0.25f},
      {1500000, 7, RenderMessageType::CollectVaseElement, false, 0.15f},
      {1300000, 7, RenderMessageType::CollectVaseElement, false, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Only the tested slot holds a target, 2, so one removal must leave 1 there.
    std::vector<int> targets(14, 0);
    targets[static_cast<std::size_t>(c.slot)] = 2;
    b.SetTargets(targets);
    b.TakeRender();
    b.Logic().clear();
    Element* piece = b.PlaceRaw(1, c.code, 1, 1);
    ASSERT_NE(piece, nullptr);
    // Placing the piece can post render messages of its own. They are dropped here so that the one
    // message counted below comes from UpdateTargetState.
    b.TakeRender();
    ProcessTool::UpdateTargetState(*b.board, c.code, 3, piece);
    EXPECT_EQ(b.logic->levelData.targetListByCollect[static_cast<std::size_t>(c.slot)], 1);
    const std::vector<RenderMessageEvent> render = b.TakeRender();
    if (c.logic) {
      ASSERT_EQ(b.Logic().size(), 1u);
      EXPECT_EQ(b.Logic().front().type, LogicMessageType::ButterFlyToTarget);
      EXPECT_TRUE(render.empty());
    } else {
      ASSERT_EQ(render.size(), 1u);
      EXPECT_EQ(render.front().type, c.render);
      // The pearl's message carries the same payload type as the vase messages, so one cast serves
      // both. The cast throws if the payload has another type.
      if (c.scale > 0) EXPECT_FLOAT_EQ(std::any_cast<const std::shared_ptr<CollectVaseElement>&>(render.front().message)->para, c.scale);
    }
  }
}

TEST_F(TargetStateTest, ThingOfNoTargetIsCountedButNotFlownAndAGrassedCellArrivesAtOnce) {
  // Only slot 8, the grass, has a target. Slot 2, where code 3 is counted, starts at 0.
  b.SetTargets({0, 0, 0, 0, 0, 0, 0, 0, 2});
  Element* piece = b.PlaceRaw(3, 3, 0, 0);
  b.TakeRender();
  ProcessTool::UpdateTargetState(*b.board, 3, 0, piece);
  // The count is not held at zero: 0 goes to -1, and with nothing wanted no message is posted.
  EXPECT_EQ(b.logic->levelData.targetListByCollect[2], -1);
  EXPECT_TRUE(b.TakeRender().empty());
  EXPECT_TRUE(b.Logic().empty());

  // Grass is reported without a piece. Both tallies go from 2 to 1 in this one call, and the
  // second call takes them to 0 and ends the level.
  ProcessTool::UpdateTargetState(*b.board, 600, 0, nullptr);
  EXPECT_EQ(b.logic->levelData.targetListByCollect[8], 1);
  EXPECT_EQ(b.logic->levelData.targetList[8], 1) << "grass arrives with no flight";
  EXPECT_FALSE(b.logic->isFinish);
  ProcessTool::UpdateTargetState(*b.board, 600, 0, nullptr);
  EXPECT_TRUE(b.logic->isFinish);
  EXPECT_TRUE(b.logic->isFinishing) << "the last grass wins at once";
}

TEST_F(TargetStateTest, PearlArrivesAfterItsFlightAndItsRise) {
  b.SetTargets({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3});
  Element* pearl = b.PlaceRaw(51, 51, 0, 0);
  b.TakeRender();
  ProcessTool::UpdateTargetState(*b.board, 51, 0, pearl);
  const auto render = b.TakeRender();
  ASSERT_EQ(render.size(), 1u);
  const float flight = std::any_cast<const std::shared_ptr<CollectVaseElement>&>(render.front().message)->delay;
  // The flight covers 7 units a second, so a pearl 3.5 units away would need 0.5 s.
  EXPECT_NEAR(flight, engine::Vector3::Distance(pearl->transform().position(), {0, 7, 0}) / 7.0f, 1e-4f);
  const float dt = 0.05f;
  int frames = 0;
  // The limit of 400 frames, 20 s of game time, keeps the test from hanging if the pearl does not
  // arrive.
  while (b.logic->levelData.targetList[12] == 3 && frames < 400) {
    Step(1, dt);
    ++frames;
  }
  // The count falls 0.95 s after the flight ends. A flight of 1 s gives 1.95 s, about 39 frames,
  // and two frames either way are allowed for stepping.
  EXPECT_NEAR(frames * dt, flight + 0.95f, 2 * dt);
}

// The target numbers tell which kinds the level wants, not what is left: five of a colour still
// outstanding counts as done. Grass, butterflies and vases are judged by what the cells hold.
TEST_F(TargetStateTest, AreaIsDoneWhenItsGoalsAreMet) {
  const struct {
    const char* name;
    std::vector<int> targets;
    bool grassEverywhere;
    bool butterflyLeft;
    bool iceUnderVase;
    bool done;
  } cases[] = {
      {"colours only", {5}, false, false, false, true},
      {"grass target, some cells bare", {0, 0, 0, 0, 0, 0, 0, 0, 4}, false, false, false, false},
      {"grass target, all grassed", {0, 0, 0, 0, 0, 0, 0, 0, 4}, true, false, false, true},
      {"butterflies left", {0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, false, true, false, false},
      {"no butterfly left", {0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, false, false, false, true},
      {"vase with ice under it", {0, 0, 0, 0, 0, 0, 0, 1}, false, false, true, false},
      {"vase free of ice", {0, 0, 0, 0, 0, 0, 0, 1}, false, false, false, true},
      {"jewels never", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PieceBoard board(3, 3);
    board.logic->currentBoard = board.board;
    std::vector<int> targets = c.targets;
    targets.resize(14, 0);
    board.SetTargets(targets);
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 3; ++col) {
        // The colours shift by one in each row (1 2 3, then 2 3 1, then 3 1 2), so no two
        // neighbours match and no line of three exists.
        board.Place(1 + (r + col) % 3, r, col);
        // Without full grass a chequerboard is laid, five cells grassed and four bare.
        board.cell(r, col).isHavaGrass = c.grassEverywhere || (r + col) % 2 == 0;
      }
    }
    if (c.butterflyLeft) board.PlaceRaw(23, 23, 1, 1);
    // A 1 x 2 vase anchored at (1, 0) covers (1, 0) and (0, 0).
    if (std::find(c.targets.begin(), c.targets.end(), 1) != c.targets.end() && c.targets.size() == 8) {
      // Just the two vase rows get here, as they alone have a list of eight entries. The test
      // reads c.targets because the copy was already widened to 14.
      Element* vase = board.Place(1000000, 1, 0);
      ASSERT_NE(vase, nullptr);
      board.cell(1, 0).isInVase = board.cell(0, 0).isInVase = true;
      // The ice goes under (0, 0), not under the anchor, so looking at the anchor cell alone would
      // miss it.
      if (c.iceUnderVase) ASSERT_NE(board.Place(101, 0, 0), nullptr);
    }
    EXPECT_EQ(ProcessTool::targetIsZero(*board.board), c.done);
    board.Logic().clear();
  }
}

TEST_F(TargetStateTest, LastButterflyOfTheAreaClearsTheAreasObstaclesInOneList) {
  b.SetTargets({0, 0, 0, 0, 0, 0, 0, 0, 0, 3});
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) b.Place(1 + (r + c) % 3, r, c);
  }
  b.Place(10001, 2, 2);  // bramble
  b.Place(10001, 0, 1);
  ASSERT_TRUE(b.cell(2, 2).Blocked());
  // Three butterflies are wanted but none is on the board, so the goal is met and this call also
  // starts the clearing.
  EXPECT_TRUE(ProcessTool::targetIsZero(*b.board));
  // Two obstacles give one message, not one each. The flags below show that both were marked and
  // the plain cell was not.
  ASSERT_EQ(b.Logic().size(), 1u);
  EXPECT_EQ(b.Logic().front().type, LogicMessageType::RemoveElementList);
  EXPECT_TRUE(b.cell(2, 2).DestroyBlock);
  EXPECT_TRUE(b.cell(0, 1).DestroyBlock);
  EXPECT_FALSE(b.cell(1, 1).DestroyBlock);
}

}  // namespace
}  // namespace game
