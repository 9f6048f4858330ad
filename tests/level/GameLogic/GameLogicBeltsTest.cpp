// The steps after a counted move: a belt shifts its pieces one cell, a fish walks its steps.
#include <gtest/gtest.h>

#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "level/GameLogic/GameLogic.h"
#include "support/BoardFixture.h"

namespace game {
namespace {

using testing_support::PathOf;
using testing_support::TestBoard;
using testing_support::TestLevel;

// Drives small hand-laid boards frame by frame and compares which piece sits in which cell before
// and after a belt shift or a fish walk. The tests trigger the steps directly, by setting the
// controller's move flags or calling StartFindFish, so no swap disturbs the layout. Pieces are
// held through handles, because one that is destroyed on the way then reads as null instead of
// dangling.
constexpr float kDt = 1.0f / 64.0f;
// Rounds down to whole frames: 0.55 s is 35.2 frames, so 35 are stepped, or about 0.547 s.
int Frames(float seconds) { return static_cast<int>(seconds / kDt); }

class GameLogicBelts : public testing_support::BoardFixture {
 protected:
  GameLogic& logic() { return *sim.logic(); }
};

TEST_F(GameLogicBelts, AClosedBeltOfFourCellsMovesItsPiecesOneCellPerCountedMove) {
  TestBoard b;
  b.rowsTopFirst = {{1, 2}, {4, 3}};
  // Clockwise: top-left, top-right, bottom-right, bottom-left.
  b.belts = std::vector<game::Path>{PathOf({{0, 1}, {1, 1}, {1, 0}, {0, 0}})};
  Build(TestLevel({b}), 3);
  logic().levelData.move = 20;
  logic().stepsMoves = true;
  Step(Frames(0.6f), kDt);
  // Listed in the belt's own order, so index k + 1 is the next cell along it. Path points are
  // (column, row) while CellAt takes (row, column): the path's {0, 1} is CellAt(1, 0), the
  // top-left cell.
  Cell* order[] = {&CellAt(1, 0), &CellAt(1, 1), &CellAt(0, 1), &CellAt(0, 0)};
  std::vector<engine::Handle<Element>> pieces;
  for (Cell* cell : order) pieces.emplace_back(cell->element());
  // Without a counted move the belt stays.
  Step(Frames(1.0f), kDt);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(order[k]->element(), pieces[k].get()) << k;

  for (int move = 1; move <= 2; ++move) {
    logic().isMoveCountReduce = true;
    logic().StepFinish = 0.0f;
    Step(Frames(0.45f), kDt);
    EXPECT_GT(board->movingCount(), 0) << "the belt keeps the board busy";
    Step(Frames(1.5f), kDt);
    EXPECT_EQ(board->movingCount(), 0);
    for (std::size_t k = 0; k < 4; ++k) {
      // Counted from the starting cell, not from the previous move, and wrapped round the closed
      // belt: piece 3 is at index 0 after the first move and at index 1 after the second.
      const std::size_t to = (k + static_cast<std::size_t>(move)) % 4;
      ASSERT_NE(pieces[k].get(), nullptr);
      EXPECT_EQ(order[to]->element(), pieces[k].get()) << "move " << move << " piece " << k;
      EXPECT_EQ(pieces[k]->row(), order[to]->row);
      EXPECT_EQ(pieces[k]->col(), order[to]->col);
    }
  }
}

TEST_F(GameLogicBelts, AFishWithThreeFreeStepsWalksThreeCellsInPointSixSeconds) {
  TestBoard b;
  b.rowsTopFirst = {{1, 2, 3, 4, 5, 1}};
  b.catPaths = std::vector<game::Path>{PathOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}})};
  Build(TestLevel({b}), 3);
  Element* fish = CellAt(0, 0).element();
  ASSERT_NE(fish, nullptr);
  ASSERT_EQ(fish->type(), 25);
  const engine::Handle<Element> f(fish);
  std::vector<engine::Handle<Element>> passed;
  // Entry c - 1 holds the piece that starts in column c, so after the walk entry c is expected in
  // column c, one cell back.
  for (int c = 1; c <= 3; ++c) passed.emplace_back(CellAt(0, c).element());
  fish->FindFishCount = 3;
  logic().StartFindFish(*board);
  Step(Frames(0.55f), kDt);
  // 35 frames end before 0.6 s and the 6 that follow bring the total to 41, about 0.64 s, so the
  // two checks bracket the arrival.
  EXPECT_LT(fish->col(), 3);
  Step(Frames(0.1f), kDt);
  ASSERT_NE(f.get(), nullptr);
  EXPECT_EQ(fish->col(), 3);
  EXPECT_EQ(fish->FindFishCount, 0);
  EXPECT_EQ(CellAt(0, 3).element(), fish);
  // Each piece on the way was pulled back one cell behind the fish.
  for (int c = 0; c < 3; ++c) {
    ASSERT_NE(passed[static_cast<std::size_t>(c)].get(), nullptr);
    EXPECT_EQ(CellAt(0, c).element(), passed[static_cast<std::size_t>(c)].get()) << c;
  }
}

TEST_F(GameLogicBelts, AFishThatReachesTheCatIsCountedAndRemoved) {
  TestBoard b;
  b.rowsTopFirst = {{1, 2, 3}};
  b.catPaths = std::vector<game::Path>{PathOf({{0, 0}, {1, 0}, {2, 0}})};
  Build(TestLevel({b}), 3);
  const engine::Handle<Element> fish(CellAt(0, 0).element());
  ASSERT_NE(fish.get(), nullptr);
  const engine::Handle<Element> cat(CellAt(0, 2).element());
  ASSERT_EQ(cat->type(), 24);
  // More steps than the two cells left on the path, so the walk ends at the cat and not for lack
  // of steps.
  fish->FindFishCount = 5;
  logic().StartFindFish(*board);
  Step(Frames(1.5f), kDt);
  EXPECT_EQ(fish.get(), nullptr);
  EXPECT_TRUE(cat.get() == nullptr || cat->removed) << "the cat was counted";
}

}  // namespace
}  // namespace game
