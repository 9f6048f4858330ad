// Gravity on built boards: straight falls and refills at the heads, slides past a box to either
// side, portals, spawners, and the cascade that runs until the board is still.
#include "rules/DropAndMoveTool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Creater.h"
#include "board/Element.h"
#include "board/ElementRemoveInfo.h"
#include "board/messages/RemoveElementListMessage.h"
#include "core/log/DebugType.h"
#include "core/events/LogicMessageEvent.h"
#include "core/app/UpdateManager.h"
#include "engine/system/Debug.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "level/GameLogic/GameLogic.h"
#include "rules/DealElementTool.h"
#include "rules/ProcessTool.h"
#include "support/BoardFixture.h"
#include "support/ScopedTuning.h"

namespace game {
namespace {

using testing_support::PathOf;
using testing_support::TestBoard;
using testing_support::TestLevel;

constexpr int N = 99;        // a cell without a piece
constexpr int kBox = 31;
constexpr int kColourBomb = 14;  // keeps a board from counting as dead (and reshuffled)

class DropTest : public testing_support::BoardFixture {
 protected:
  int Code(int row, int col) const {
    const Element* piece = CellAt(row, col).element();
    return piece == nullptr ? N : piece->color >= 0 ? piece->color : piece->type();
  }
  static bool AtHome(const Element& piece) {
    const Board& b = *piece.board.get();
    const engine::Vector3 home = ProcessTool::GetPosition(b, piece.row(), piece.col());
    return engine::Vector3::Distance(piece.transform().localPosition(), home) < 1e-4f;
  }
};

TEST_F(DropTest, AnEmptiedCellIsFilledFromAboveAndTheHeadMakesANewPiece) {
  TestBoard b;
  b.rowsTopFirst = {{1, 2},
                    {3, 4},
                    {N, kColourBomb}};
  // Only colour 5 can come in, so the new piece is known.
  Build(TestLevel({b}, {0, 0, 0, 0, 20, 0, 0}));
  Element* top = CellAt(2, 0).element();
  Element* middle = CellAt(1, 0).element();
  EXPECT_EQ(board->movingCount(), 0);

  Step(3);  // the refill asks once more than 0.02 s has gone by
  EXPECT_EQ(CellAt(0, 0).element(), middle);
  EXPECT_TRUE(middle->moving());
  EXPECT_TRUE(middle->isMoveToTargetCell);
  EXPECT_GT(board->movingCount(), 0);

  ASSERT_TRUE(sim.Settle());
  EXPECT_EQ(CellAt(0, 0).element(), middle);
  EXPECT_EQ(CellAt(1, 0).element(), top);
  EXPECT_EQ(Code(2, 0), 5);
  EXPECT_EQ(CellAt(2, 0).element()->gameObject().name(), "elem_2_0");
  for (int row = 0; row < 3; ++row) {
    const Element* piece = CellAt(row, 0).element();
    EXPECT_FALSE(piece->moving()) << row;
    EXPECT_FALSE(piece->isMoveToTargetCell) << row;
    EXPECT_EQ(piece->row(), row);
    EXPECT_TRUE(AtHome(*piece)) << row;
  }
  EXPECT_EQ(board->movingCount(), 0);
}

TEST_F(DropTest, ANewPieceEntersFromOneCellUpstreamOfItsHead) {
  TestBoard b;
  b.rowsTopFirst = {{N, 2},
                    {3, kColourBomb}};
  Build(b);
  Step(3);
  const Element* spawned = CellAt(1, 0).element();
  ASSERT_NE(spawned, nullptr);
  EXPECT_TRUE(spawned->moving());
  // Still on its way down from the point of row 2.
  const float cellY = ProcessTool::GetPosition(*board, 1, 0).y;
  const float y = spawned->transform().localPosition().y;
  EXPECT_GT(y, cellY);
  EXPECT_LE(y, ProcessTool::GetPosition(*board, 2, 0).y);
  ASSERT_TRUE(sim.Settle());
  EXPECT_TRUE(AtHome(*spawned));
}

// The cell under a box is fed by no path; either upper diagonal may slide in, chosen by a draw.
TEST_F(DropTest, TheCellUnderABoxTakesAPieceFromEitherSideOver200Seeds) {
  TestBoard b;
  b.rowsTopFirst = {{1, kBox, 2},
                    {3, N, 4},
                    {5, kColourBomb, 3}};
  int fromLeft = 0;
  int fromRight = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    Build(TestLevel({b}), seed);
    ASSERT_TRUE(sim.Settle()) << seed;
    const int code = Code(1, 1);
    if (code == 1) ++fromLeft;
    if (code == 2) ++fromRight;
    ASSERT_TRUE(code == 1 || code == 2) << "seed " << seed << " brought " << code;
    // The side that gave its piece was refilled at its head.
    const int giver = code == 1 ? 0 : 2;
    EXPECT_NE(CellAt(2, giver).element(), nullptr) << seed;
    EXPECT_EQ(Code(2, 1), kBox) << seed;
    EXPECT_EQ(board->movingCount(), 0) << seed;
  }
  EXPECT_EQ(fromLeft + fromRight, 200);
  // Fair coin: each side below 60 of 200 has a chance of less than one in ten million.
  EXPECT_GE(fromLeft, 60);
  EXPECT_GE(fromRight, 60);
}

TEST_F(DropTest, ASlideTakesTheOnlyOpenSide) {
  TestBoard b;
  b.rowsTopFirst = {{1, kBox, kBox},
                    {3, N, 4},
                    {5, kColourBomb, 3}};
  Build(b);
  ASSERT_TRUE(sim.Settle());
  EXPECT_EQ(Code(1, 1), 1);
}

TEST_F(DropTest, APieceGoesThroughAPortalOutOfPlayAndComesOutAtItsExit) {
  // Column 0's upper half flows through a portal into column 1's lower half.
  TestBoard b;
  b.rowsTopFirst = {{1, 2},
                    {3, 4},
                    {5, 1},
                    {kColourBomb, N}};
  b.paths = std::vector<Path>{PathOf({{0, 3}, {0, 2}, {1, 1}, {1, 0}}), PathOf({{1, 3}, {1, 2}}),
                              PathOf({{0, 1}, {0, 0}})};
  Build(TestLevel({b}, {0, 0, 0, 0, 0, 20, 0}));
  EXPECT_TRUE(CellAt(2, 0).isPortalEnter);
  EXPECT_TRUE(CellAt(1, 1).isPortalExit);
  Element* traveller = CellAt(2, 0).element();
  Element* exitPiece = CellAt(1, 1).element();
  Element* head = CellAt(3, 0).element();

  bool seenOutOfPlay = false;
  ASSERT_TRUE(StepUntil([&] {
    if (traveller->removed) {
      seenOutOfPlay = true;
      EXPECT_EQ(CellAt(1, 1).element(), traveller);
      EXPECT_TRUE(traveller->moving());
    }
    return seenOutOfPlay && !traveller->moving();
  }));
  EXPECT_TRUE(seenOutOfPlay);
  ASSERT_TRUE(sim.Settle());
  EXPECT_EQ(CellAt(0, 1).element(), exitPiece);
  EXPECT_EQ(CellAt(1, 1).element(), traveller);
  EXPECT_FALSE(traveller->removed);
  EXPECT_TRUE(AtHome(*traveller));
  EXPECT_EQ(CellAt(2, 0).element(), head);
  EXPECT_EQ(Code(3, 0), 6);  // the head's new piece
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

struct SpawnerCase {
  const char* name;
  std::vector<Creater> spawners;
  std::vector<int> weights;
  int expected;
};

class SpawnerTest : public DropTest, public ::testing::WithParamInterface<SpawnerCase> {};

TEST_P(SpawnerTest, TheHeadRefillsWithTheSpawnersPieceOrAWeightedColour) {
  const SpawnerCase& c = GetParam();
  TestBoard b;
  b.rowsTopFirst = {{N}, {1}, {kColourBomb}};
  b.spawners = c.spawners;
  Build(TestLevel({b}, c.weights));
  ASSERT_TRUE(sim.Settle());
  EXPECT_EQ(Code(2, 0), c.expected);
  EXPECT_EQ(Code(1, 0), 1);
}

Creater Spawner(int index, int probability) {
  Creater c;
  c.index = index;
  c.probability = probability;
  c.p = {0, 2};
  return c;
}

const SpawnerCase kSpawnerCases[] = {
    {"NoSpawnerGivesTheOnlyWeightedColour", {}, {0, 0, 7, 0, 0, 0, 0}, 3},
    {"ASpawnerThatMissesItsDrawGivesAColour", {Spawner(2, 0)}, {0, 0, 0, 9, 0, 0, 0}, 4},
    {"FlyBombSpawner", {Spawner(2, 100)}, {20, 20, 20, 20, 20, 0, 0}, 10},
    {"AreaBombSpawner", {Spawner(4, 100)}, {20, 20, 20, 20, 20, 0, 0}, 13},
    {"ColourBombSpawner", {Spawner(5, 100)}, {20, 20, 20, 20, 20, 0, 0}, 14},
    {"ShellSpawner", {Spawner(6, 100)}, {20, 20, 20, 20, 20, 0, 0}, 21},
};

INSTANTIATE_TEST_SUITE_P(Spawners, SpawnerTest, ::testing::ValuesIn(kSpawnerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropTest, RefillColoursFollowTheSeed) {
  TestBoard b;
  b.rowsTopFirst = {{N, N, N, N, N}, {N, N, N, N, N}, {1, 2, kColourBomb, 3, 4}};
  auto refilled = [&](uint32_t seed) {
    Build(TestLevel({b}), seed);
    EXPECT_TRUE(sim.Settle());
    return sim.Report()["boards"][0]["map"].get<std::vector<int>>();
  };
  const std::vector<int> first = refilled(11);
  EXPECT_EQ(refilled(11), first);
  bool anyOther = false;
  for (uint32_t seed = 12; seed < 17 && !anyOther; ++seed) anyOther = refilled(seed) != first;
  EXPECT_TRUE(anyOther);
  // Weighted colours, or the bombs that matches among them made.
  for (int code : first) EXPECT_TRUE((code >= 1 && code <= 5) || (code >= 10 && code <= 14)) << code;
}

// A swap makes a column of three; the piece that falls into the bottom row completes a row of
// three there, and the cascade runs on until the board is still.
TEST_F(DropTest, ACascadeRunsUntilNothingMovesAndTheBoardTakesTheNextSwap) {
  TestBoard b;
  b.rowsTopFirst = {{4, 5, 4},
                    {5, 4, 5},
                    {2, 3, 5},
                    {3, 1, 4},
                    {1, 4, 5},
                    {1, 2, 2}};
  Build(TestLevel({b}), 3);
  ASSERT_TRUE(sim.Settle());
  const Element* fallsToTheBottom = CellAt(3, 0).element();
  sim.PlaySwap({2, 0, 2, 1});

  int most = 0;
  bool landed = false;
  ASSERT_TRUE(StepUntil([&] {
    most = std::max(most, board->movingCount());
    landed = landed || (CellAt(0, 0).element() == fallsToTheBottom && !fallsToTheBottom->moving());
    return landed;
  }));
  ASSERT_TRUE(sim.Settle());
  EXPECT_GT(most, 0);
  EXPECT_GE(sim.logic()->matchNum, 2);  // the swap's column and the row it made below
  EXPECT_EQ(sim.Report()["movesUsed"], 1);
  EXPECT_EQ(board->movingCount(), 0);
  for (int row = 0; row < board->MaxRow; ++row) {
    for (int col = 0; col < board->MaxCol; ++col) {
      const Element* piece = CellAt(row, col).element();
      ASSERT_NE(piece, nullptr) << row << "," << col;
      EXPECT_FALSE(piece->moving() || piece->removed) << row << "," << col;
      EXPECT_TRUE(AtHome(*piece)) << row << "," << col;
    }
  }
  // Still is playable: the next swap starts its exchange.
  EXPECT_TRUE(DealElementTool::SwitchElement(*board, CellAt(0, 0).element(),
                                             CellAt(0, 1).element(), true, false));
}

class BonusLandingTest : public DropTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BonusLandingTest, ABombThatLandsDuringTheEndBonusGoesOffInsteadOfLanding) {
  const bool bonus = GetParam();
  TestBoard b;
  b.rowsTopFirst = {{11}, {N}, {kColourBomb}};
  Build(b);
  Element* rocket = CellAt(2, 0).element();
  sim.logic()->SetBombAutoBomb(bonus);
  ASSERT_TRUE(StepUntil([&] { return CellAt(1, 0).element() == rocket && !rocket->moving(); }));
  EXPECT_EQ(rocket->exploded, bonus);
  EXPECT_EQ(CellAt(0, 0).element()->exploded, false);  // the bomb below is not touched
}

INSTANTIATE_TEST_SUITE_P(Bonus, BonusLandingTest, ::testing::Bool());

TEST_F(DropTest, AnArrivalWhoseCellLostItsPieceLogsTheErrorAndStops) {
  TestBoard b;
  b.rowsTopFirst = {{1, 2}, {N, kColourBomb}};
  Build(b);
  Step(3);
  Element* falling = CellAt(0, 0).element();
  ASSERT_NE(falling, nullptr);
  ASSERT_TRUE(falling->moving());
  CellAt(0, 0).Setelement(nullptr);  // taken away in flight
  ASSERT_TRUE(StepUntil([&] { return log.Contains(" Element is Null, May Change MovingCount!"); }, 120));
  EXPECT_TRUE(falling->moving());  // nothing else was done to it
  EXPECT_NE(CellAt(0, 0).element(), falling);
}

// A blast's list reaches a cell whose piece is still falling into it: the piece is taken in the
// air, and its move never arrives in the cell that has been emptied (and refilled) since, at any
// drop speed and whenever in the fall the hit comes.
TEST_F(DropTest, APieceHitInMidFallIsTakenAndItsMoveNeverArrives) {
  testing_support::ScopedTuning tuning;
  for (int speed = 3; speed <= 9; ++speed) {
    for (int before = 3; before <= 6; ++before) {
      SCOPED_TRACE("speed " + std::to_string(speed) + ", hit after " + std::to_string(before));
      tuning->DropSpeed = static_cast<float>(speed);
      TestBoard b;
      b.rowsTopFirst = {{1, 2},
                        {3, 4},
                        {N, kColourBomb}};
      Build(b);
      log.Clear();
      Step(before);
      Element* falling = CellAt(0, 0).element();
      ASSERT_NE(falling, nullptr);
      ASSERT_TRUE(falling->moving());
      const engine::Handle<Element> taken(falling);
      std::vector<ElementRemoveInfo> list;
      list.emplace_back(&CellAt(0, 0), false, true, false, 0.1f);
      UpdateManager::Instance()->AddMessageToLogicUpdate(LogicMessageEvent(
          LogicMessageType::RemoveElementList,
          RemoveElementListMessage(std::move(list), 0.0f, board, 0.0f, nullptr, -1)));
      ASSERT_TRUE(sim.Settle());
      EXPECT_EQ(taken.get(), nullptr);
      EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
      EXPECT_EQ(board->movingCount(), 0);
      for (int row = 0; row < board->MaxRow; ++row) {
        const Element* piece = CellAt(row, 0).element();
        ASSERT_NE(piece, nullptr) << row;
        EXPECT_FALSE(piece->moving() || piece->removed) << row;
        EXPECT_TRUE(AtHome(*piece)) << row;
      }
    }
  }
}

}  // namespace
}  // namespace game
