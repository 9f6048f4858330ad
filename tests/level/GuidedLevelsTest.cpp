// The guided levels are laid out for their guide: each swap or tap the hand shows is taken by the
// rules, and each bomb a step teaches lies on the cell the step points at.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "tools/boardsim/BoardSimulator.h"
#include "level/GameLogic/GameLogic.h"
#include "support/ScopedDataDir.h"

namespace game {
namespace {

std::string ShippedText(int n) {
  std::ifstream in(std::string(GM_SOURCE_DIR) + "/resources/Levels/Level_" + std::to_string(n) + ".txt",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One guided step: a swap from the first cell to the second, or a tap on the first; with
// bombFirst the first cell must hold a bomb when the step is shown.
struct Step {
  int row1, col1, row2, col2;
  bool tap;
  bool bombFirst;
};

struct GuidedLevel {
  int level;
  std::vector<Step> steps;
};

const GuidedLevel kGuided[] = {
    {1, {{5, 2, 4, 2, false, false}, {1, 4, 1, 3, false, false}}},
    {2, {{7, 1, 6, 1, false, false}, {5, 1, 5, 1, true, true}, {2, 3, 2, 4, false, false},
         {2, 4, 1, 4, false, true}}},
    {3, {{7, 3, 7, 4, false, false}, {5, 4, 5, 4, true, true}, {2, 4, 1, 4, false, false},
         {1, 4, 0, 4, false, true}}},
    {4, {{7, 5, 7, 4, false, false}, {6, 4, 6, 4, true, true}, {3, 4, 2, 4, false, true}}},
    {5, {{7, 5, 6, 5, false, false}, {6, 5, 5, 5, false, true}, {1, 5, 1, 5, true, true}}},
    // The glove's pair also lines up as a plain swap.
    {28, {{2, 5, 3, 5, false, false}}},
};

class GuidedLevels : public ::testing::TestWithParam<GuidedLevel> {};

TEST_P(GuidedLevels, EveryShownMoveIsTakenAndEveryTaughtBombIsOnItsCell) {
  testing_support::ScopedDataDir data;
  const GuidedLevel& guided = GetParam();
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    BoardSimulator sim;
    ASSERT_FALSE(sim.Build(ShippedText(guided.level), "Level_" + std::to_string(guided.level), seed, 0).has_value());
    ASSERT_TRUE(sim.Settle());
    int step = 0;
    for (const Step& s : guided.steps) {
      SCOPED_TRACE("step " + std::to_string(++step));
      const Cell* first = sim.currentBoard()->CellAt(s.row1, s.col1);
      ASSERT_NE(first, nullptr);
      const Element* piece = first->element();
      ASSERT_NE(piece, nullptr);
      if (s.bombFirst || s.tap) {
        EXPECT_TRUE(piece->IsBomb()) << "type " << piece->type();
      }
      const int before = sim.logic()->TotleMoveCount();
      BoardSimulator::Move move;
      move.swap = {s.row1, s.col1, s.row2, s.col2};
      move.tap = s.tap;
      sim.PlayMove(move);
      ASSERT_TRUE(sim.Settle());
      EXPECT_EQ(sim.logic()->TotleMoveCount(), before + 1) << "the rules took the move";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, GuidedLevels, ::testing::ValuesIn(kGuided),
                         [](const auto& info) { return "Level_" + std::to_string(info.param.level); });

// The booster steps have something to act on.
TEST(GuidedLevels, TheBoosterCellsHoldASensibleTarget) {
  testing_support::ScopedDataDir data;
  BoardSimulator sim;
  // Level 9's spoon: a closed treasure.
  ASSERT_FALSE(sim.Build(ShippedText(9), "Level_9", 1, 0).has_value());
  ASSERT_TRUE(sim.Settle());
  const Element* spoon = sim.currentBoard()->CellAt(8, 5)->element();
  ASSERT_NE(spoon, nullptr);
  EXPECT_TRUE(spoon->IsTreasure());
  // Level 19's hammer at (6,5): a plain piece in a row of boxes.
  ASSERT_FALSE(sim.Build(ShippedText(19), "Level_19", 1, 0).has_value());
  ASSERT_TRUE(sim.Settle());
  Board& board = *sim.currentBoard();
  EXPECT_TRUE(board.CellAt(6, 5)->element() != nullptr && board.CellAt(6, 5)->element()->IsStandard());
  int boxes = 0;
  for (int col = 0; col < board.MaxCol; ++col) boxes += board.CellAt(6, col)->isBox() ? 1 : 0;
  EXPECT_EQ(boxes, board.MaxCol - 1);
}

}  // namespace
}  // namespace game
