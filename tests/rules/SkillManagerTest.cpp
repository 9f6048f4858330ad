// Skills: the gauge charged by removed pieces of the skill's colour, the book's cycle and the
// bombs it drops, and the skill kinds a level's entries give.
#include "rules/SkillManager.h"

#include <gtest/gtest.h>

#include <any>
#include <set>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "levelui/GameSceneUIManager.h"
#include "rules/DealElementTool.h"
#include "rules/ProcessTool.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"

namespace game {
namespace {

using testing_support::BusRecorder;
using testing_support::PieceBoard;

// Step length in seconds; the limit of 500 steps used below therefore allows 10 s of game time.
constexpr float kDt = 0.02f;

// Follows a skill from charge to bomb. Removed pieces raise the gauge in the UI manager, a full
// gauge sends ActiveSkill, and SkillManager answers it on later frames by opening the book,
// dropping bombs and closing it. The parts meet only through messages, so a test can enter at any
// of these points.
class SkillTest : public testing_support::EngineFixture {
 protected:
  SkillTest() {
    ui = &engine::GameObject::Create("GameSceneUI").AddComponent<GameSceneUIManager>();
    ui->transform().SetPosition({0.0f, 5.0f, 0.0f});
    skills = &engine::GameObject::Create("SkillManager").AddComponent<SkillManager>();
    bus = &BusRecorder::Create({MessageDispatcherType::ActiveSkill});
    b.logic->currentBoard = b.board;
    b.SetTargets({10});
    Step(1, kDt);
  }

  // Removes the piece at the cell as a match does, which charges the gauge.
  void Remove(int row, int col) {
    DealElementTool::RemoveElement(*b.board, b.cell(row, col), false, true, false, std::nullopt, -1,
                                   -1, 0.05f, true);
  }

  // A set of kinds, so two bombs of one kind look like one; tests that care about the number must
  // count cells.
  std::set<int> BombKindsOnBoard() const {
    std::set<int> kinds;
    for (int r = 0; r < b.board->MaxRow; ++r) {
      for (int c = 0; c < b.board->MaxCol; ++c) {
        const Element* e = b.cell(r, c).element();
        if (e != nullptr && e->IsBomb()) kinds.insert(e->type());
      }
    }
    return kinds;
  }

  int ControllBooks(bool open) {
    int n = 0;
    // Taking the render messages empties the queue: a call counts what arrived since the last one
    // and discards messages of the other kind.
    for (const RenderMessageEvent& m : b.TakeRender()) {
      if (m.type == RenderMessageType::ControllBook && std::get<bool>(m.message) == open) ++n;
    }
    return n;
  }

  PieceBoard b{3, 3};
  GameSceneUIManager* ui = nullptr;
  SkillManager* skills = nullptr;
  BusRecorder* bus = nullptr;
};

TEST_F(SkillTest, FullGaugeKeepsItsOvershootAndAsksForTheSkill) {
  // A full gauge is 1, reached exactly or passed: 0.75 + 0.25 fires and leaves 0, 0.9 + 0.3 fires
  // and leaves 0.2, and 0.99 does not fire.
  const struct {
    float start, gain;
    bool fires;
    float after;
  } cases[] = {
      {0.9f, 0.3f, true, 0.2f},  // what went past the top stays in the gauge
      {0.2f, 0.3f, false, 0.5f},
      {0.75f, 0.25f, true, 0.0f},
      {0.0f, 0.99f, false, 0.99f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    bus->Clear();
    // Written directly, so that a case does not inherit the remainder of the one before.
    ui->powerValue = c.start;
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::AddSkillPower, c.gain);
    EXPECT_EQ(bus->Count(MessageDispatcherType::ActiveSkill), c.fires ? 1 : 0);
    EXPECT_NEAR(ui->powerValue, c.after, 1e-5f);
  }
}

TEST_F(SkillTest, EveryFourthPieceOfTheSkillColourDropsOneAreaBomb) {
  // The 4 makes a piece worth a quarter of the gauge: three give 0.75 and the fourth fills it.
  b.logic->levelData.skillProbabilityList = {0, 0, 4, 0, 0, 0, 0};
  for (int c = 0; c < 3; ++c) {
    b.Place(3, 0, c);
    b.Place(3, 1, c);
    b.Place(c == 1 ? 1 : 2, 2, c);
  }
  // Colours other than the skill's charge nothing.
  Remove(2, 1);
  // With the colour 1 piece already gone, a charge for it would bring these three to a full gauge
  // and send ActiveSkill too early.
  for (int i = 0; i < 3; ++i) Remove(0, i);
  ASSERT_TRUE(StepUntil([&] { return b.board->movingCount() == 0; }, 500, kDt));
  Step(10, kDt);
  EXPECT_EQ(bus->Count(MessageDispatcherType::ActiveSkill), 0);
  EXPECT_NEAR(ui->powerValue, 0.75f, 1e-5f);
  EXPECT_FALSE(skills->isSkilling);

  // Needs a piece of colour 3 still at (1, 0), so this test depends on nothing having dropped into
  // the emptied bottom row.
  Remove(1, 0);
  ASSERT_TRUE(StepUntil([&] { return bus->Count(MessageDispatcherType::ActiveSkill) == 1; }, 500, kDt));
  EXPECT_NEAR(ui->powerValue, 0.0f, 1e-5f);
  // The message only files a request; the cycle starts in the next update.
  Step(1, kDt);
  EXPECT_TRUE(skills->isSkilling);
  EXPECT_EQ(ControllBooks(true), 1);
  ASSERT_TRUE(StepUntil([&] { return !BombKindsOnBoard().empty(); }, 500, kDt));
  EXPECT_EQ(BombKindsOnBoard(), std::set<int>{13});
  ASSERT_TRUE(StepUntil([&] { return !skills->isSkilling; }, 500, kDt));
  EXPECT_EQ(ControllBooks(false), 1);
  EXPECT_EQ(skills->requestNum, 0);
}

TEST_F(SkillTest, TwoGaugesWhileTheBookOpensDropTwiceBeforeItCloses) {
  b.logic->levelData.skillProbabilityList = {0, 0, 1, 0, 0, 0, 0};
  // Bombs that land before the next drop, so the two cannot pick the same piece.
  ui->transform().SetPosition({0.0f, 0.0f, 0.0f});
  for (int r = 0; r < 3; ++r) {
    // Alternates types 1 and 2 like a chessboard, so no neighbours are equal and no match can
    // disturb the count.
    for (int c = 0; c < 3; ++c) b.Place(1 + (r + c) % 2, r, c);
  }
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::ActiveSkill);
  Step(2, kDt);
  ASSERT_TRUE(skills->isOpeningBook);
  // Sent while the book is still opening, so it must join the running cycle; the single wait below
  // then covers both drops.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::ActiveSkill);
  ASSERT_TRUE(StepUntil([&] { return !skills->isSkilling; }, 500, kDt));
  b.TakeRender();
  EXPECT_EQ(BombKindsOnBoard(), std::set<int>{13});
  // Counted cell by cell, because the set above would be {13} for one bomb as well as for two.
  int bombs = 0;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) bombs += b.cell(r, c).element() != nullptr && b.cell(r, c).element()->IsBomb();
  }
  EXPECT_EQ(bombs, 2);
}

TEST_F(SkillTest, NoFreePieceLosesTheRequestWithAnError) {
  b.logic->levelData.skillProbabilityList = {0, 0, 1, 0, 0, 0, 0};
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::ActiveSkill);
  // The board has no pieces, so there is nowhere to drop. The book must still go on to close and
  // the request be used up, or the cycle would never end.
  ASSERT_TRUE(StepUntil([&] { return skills->isClosingBook; }, 500, kDt));
  EXPECT_TRUE(log.Contains("场景中没有可以放置炸弹的位置"));
  EXPECT_EQ(skills->requestNum, 0);
}

TEST_F(SkillTest, PausedGameStartsNoCycle) {
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::ActiveSkill);
  // The request is filed before the pause and must survive it: no cycle starts in 20 paused
  // frames, yet one does soon after play resumes.
  b.loop->PauseGame();
  Step(20, kDt);
  EXPECT_FALSE(skills->isSkilling);
  b.loop->PlayGame();
  Step(2, kDt);
  EXPECT_TRUE(skills->isSkilling);
}

TEST_F(SkillTest, SkillKindComesFromTheFirstPositiveEntry) {
  // The position of the first positive entry picks the kind, and its size does not matter. In {0,
  // 2, 4, ...} position 1 wins and gives 12 and 11, in that order, while the 4 is ignored. A
  // negative entry is skipped like a zero, and a list without a positive entry gives no skill.
  const struct {
    std::vector<int> list;
    std::vector<ActiveSkill> entries;
  } cases[] = {
      {{3, 0, 0, 0, 0, 0, 0}, {{1, 16}}},
      {{0, 0, 0, 0, 0, 0, 5}, {{1, 16}}},
      {{0, 2, 4, 0, 0, 0, 0}, {{1, 12}, {1, 11}}},
      {{0, 0, 4, 0, 0, 0, 0}, {{1, 13}}},
      {{-1, 0, 0, 6, 0, 0, 0}, {{1, 14}}},
      {{0, 0, 0, 0, 0, 9, 0}, {{1, 15}}},
      {{0, 0, 0, 0, 0, 0, 0}, {}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    b.logic->levelData.skillProbabilityList = c.list;
    EXPECT_EQ(ProcessTool::GetSkillInfo(), c.entries) << testing::PrintToString(c.list);
  }
  // Position 4 gives two random kinds, so it cannot sit in the table; repeated draws check the
  // range 10 to 14 instead of exact values.
  b.logic->levelData.skillProbabilityList = {0, 0, 0, 0, 2, 0, 0};
  for (int i = 0; i < 20; ++i) {
    const std::vector<ActiveSkill> random = ProcessTool::GetSkillInfo();
    ASSERT_EQ(random.size(), 2u);
    for (const ActiveSkill& e : random) {
      EXPECT_EQ(e.num, 1);
      EXPECT_GE(e.boomType, 10);
      EXPECT_LE(e.boomType, 14);
    }
  }
}

}  // namespace
}  // namespace game
