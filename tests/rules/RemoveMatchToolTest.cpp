// The dry run of the match rule: runs, squares and the outcome it rates a piece with.
#include "rules/RemoveMatchTool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "rules/RemoveCheckInfo.h"
#include "support/BoardFixture.h"

namespace game {
namespace {

using testing_support::AreaOf;
using testing_support::TestBoard;

constexpr int N = 99;  // a cell without a piece

TestBoard Empty(int rows, int cols) {
  TestBoard b;
  b.rowsTopFirst.assign(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(cols), N));
  return b;
}

std::vector<std::pair<int, int>> Positions(const std::vector<Element*>& pieces) {
  std::vector<std::pair<int, int>> out;
  for (const Element* e : pieces) out.emplace_back(e->row(), e->col());
  return out;
}

class RemoveMatchToolTest : public testing_support::BoardFixture {
 protected:
  // Builds an empty board of 6 x 6 with the given layered codes, then paints the colours.
  void Layout(const std::vector<std::vector<int>>& colours, const TestBoard& base = Empty(6, 6)) {
    Build(base);
    Paint(colours);
  }
  std::shared_ptr<RemoveCheckInfo> Check(int row, int col, bool isAllArea = true) {
    return RemoveMatchTool::RemoveMatchCheck(*board, *CellAt(row, col).element(), isAllArea);
  }
};

struct RateCase {
  const char* name;
  std::vector<std::vector<int>> rowsTopFirst;  // 6 x 6, 0 = no piece
  int row;
  int col;
  int type;
  std::size_t listSize;  // 0 for no list
};

class RemoveMatchRates : public RemoveMatchToolTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RemoveMatchRates, RatesThePiece) {
  const RateCase& c = GetParam();
  Layout(c.rowsTopFirst);
  const auto info = Check(c.row, c.col);
  EXPECT_EQ(info->type, c.type);
  if (c.listSize == 0) {
    EXPECT_FALSE(info->list.has_value());
  } else {
    ASSERT_TRUE(info->list.has_value());
    EXPECT_EQ(info->list->size(), c.listSize);
    std::set<const Element*> distinct;
    for (const auto& e : *info->list) distinct.insert(e.get());
    EXPECT_EQ(distinct.size(), c.listSize) << "repeats are dropped";
  }
  EXPECT_EQ(info->owner.get(), CellAt(c.row, c.col).element());
  EXPECT_TRUE(info->otherList.empty());
}

// Row 0 is the bottom row, so the last line of each picture is row 0.
const RateCase kRateCases[] = {
    {"HorizontalThree", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
                         {0, 0, 0, 0, 0, 0}, {2, 1, 1, 1, 2, 0}, {0, 0, 0, 0, 0, 0}}, 1, 2, 1, 3},
    {"VerticalThree", {{0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0},
                       {0, 0, 1, 0, 0, 0}, {0, 0, 2, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 3, 2, 1, 3},
    {"VerticalFourMakesTheHorizontalRocket", {{0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0},
                                              {0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 4, 2, 11, 4},
    {"HorizontalFourMakesTheVerticalRocket", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0},
                                              {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 3, 0, 12, 4},
    {"LShape", {{1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0},
                {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 3, 0, 13, 5},
    {"TShapeAtTheCrossing", {{0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0}, {0, 0, 1, 0, 0, 0},
                             {0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 4, 2, 13, 5},
    {"FourByFourCrossRatesTheVerticalRocket", {{0, 0, 1, 0, 0, 0}, {1, 1, 1, 1, 0, 0}, {0, 0, 1, 0, 0, 0},
                                               {0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 4, 2, 12, 4},
    {"FiveInARow", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
                    {1, 1, 1, 1, 1, 2}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 2, 2, 14, 5},
    {"FiveInAColumnFromItsEnd", {{0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0},
                                 {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}}, 0, 1, 14, 5},
    {"Square", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0},
                {0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 2, 1, 10, 4},
    {"SquareInsideARunOfThree", {{0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0},
                                 {0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 3, 1, 10, 5},
    {"TwoAndTwoWithoutASquare", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0},
                                 {1, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 2, 1, -1, 0},
    {"OtherColoursBreakTheRun", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 2, 1, 0, 0},
                                 {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 3, 1, -1, 0},
};

INSTANTIATE_TEST_SUITE_P(Shapes, RemoveMatchRates, ::testing::ValuesIn(kRateCases),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return info.param.name; });

TEST_F(RemoveMatchToolTest, ShortVerticalRunsReadFromTheTopDownAndLongOnesAsWalked) {
  Layout({{0}, {0}, {1}, {1}, {1}, {1}});  // rows 0 to 3 in column 0
  EXPECT_EQ(Positions(RemoveMatchTool::CalVertical(*board, *CellAt(1, 0).element(), true)),
            (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {1, 0}, {0, 0}}));
  Put(3, 0, 2);
  EXPECT_EQ(Positions(RemoveMatchTool::CalVertical(*board, *CellAt(0, 0).element(), true)),
            (std::vector<std::pair<int, int>>{{2, 0}, {1, 0}, {0, 0}}));
  EXPECT_EQ(Positions(RemoveMatchTool::CalVertical(*board, *CellAt(1, 0).element(), true)),
            (std::vector<std::pair<int, int>>{{2, 0}, {1, 0}, {0, 0}}));
}

TEST_F(RemoveMatchToolTest, HorizontalRunsReadNearestLeftFirstThenNearestRight) {
  Layout({{0}, {0}, {0}, {0}, {0}, {1, 1, 1, 1, 1, 1}});
  EXPECT_EQ(Positions(RemoveMatchTool::CalHorizontal(*board, *CellAt(0, 2).element(), true)),
            (std::vector<std::pair<int, int>>{{0, 1}, {0, 0}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));
}

TEST_F(RemoveMatchToolTest, RunsReachAtMostFourCellsEachWay) {
  TestBoard wide = Empty(1, 11);
  Build(wide);
  for (int col = 0; col < 11; ++col) Put(0, col, 3);
  EXPECT_EQ(RemoveMatchTool::CalHorizontal(*board, *CellAt(0, 5).element(), true).size(), 9u);
}

TEST_F(RemoveMatchToolTest, SquareListsTheColumnNeighbourTheRowNeighbourThenTheDiagonal) {
  Layout({{0}, {0}, {0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}});
  // From (1,1) the first square tried is above and to the left.
  EXPECT_EQ(Positions(RemoveMatchTool::FindFlyBomb(*board, *CellAt(1, 1).element(), true)),
            (std::vector<std::pair<int, int>>{{2, 1}, {1, 0}, {2, 0}}));
  // From (0,1) only the squares above exist: above-left has no piece at (0,0), above-right does.
  EXPECT_EQ(Positions(RemoveMatchTool::FindFlyBomb(*board, *CellAt(0, 1).element(), true)),
            (std::vector<std::pair<int, int>>{{1, 1}, {0, 2}, {1, 2}}));
}

TEST_F(RemoveMatchToolTest, HoneySplitsARunAndBrambleDoesNot) {
  TestBoard honey = Empty(2, 5);
  honey.rowsTopFirst[1] = {N, N, 20001, N, N};
  Layout({{0}, {1, 1, 0, 1, 2}}, honey);
  EXPECT_EQ(Check(0, 1)->type, -1);

  TestBoard bramble = Empty(2, 5);
  bramble.rowsTopFirst[1] = {N, N, 10001, N, N};
  Layout({{0}, {1, 1, 0, 1, 2}}, bramble);
  EXPECT_EQ(Check(0, 1)->type, 12);
}

TEST_F(RemoveMatchToolTest, ABrambleCoveredPieceCompletesASquareAndAHoneyCoveredOneDoesNot) {
  TestBoard bramble = Empty(2, 2);
  bramble.rowsTopFirst[0] = {10002, N};
  Layout({{0, 2}, {2, 2}}, bramble);
  EXPECT_EQ(Check(0, 0)->type, 10);

  TestBoard honey = Empty(2, 2);
  honey.rowsTopFirst[0] = {20002, N};
  Layout({{0, 2}, {2, 2}}, honey);
  EXPECT_EQ(Check(0, 0)->type, -1);
}

TEST_F(RemoveMatchToolTest, PiecesOutOfPlayStopRunsAndDoNotStartThem) {
  Layout({{0}, {0}, {0}, {0}, {0}, {1, 1, 1, 0, 0, 0}});
  CellAt(0, 2).element()->removed = true;
  EXPECT_EQ(Check(0, 0)->type, -1);
  CellAt(0, 2).element()->removed = false;
  CellAt(0, 1).element()->isWaitForMatch = true;
  EXPECT_TRUE(RemoveMatchTool::CalHorizontal(*board, *CellAt(0, 1).element(), true).empty());
  EXPECT_EQ(Check(0, 0)->type, -1);
}

TEST_F(RemoveMatchToolTest, BombsFindNoRunButFourMakeASquare) {
  Build(Empty(3, 3));
  for (const auto& [row, col] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
    Put(row, col, 10);
  }
  Element& bomb = *CellAt(0, 0).element();
  ASSERT_EQ(bomb.color, -1);
  EXPECT_TRUE(RemoveMatchTool::CalVertical(*board, bomb, true).empty());
  EXPECT_EQ(Check(0, 0)->type, 10);
}

TEST_F(RemoveMatchToolTest, OutsideTheWholeGridOnlyTheCurrentAreaCounts) {
  TestBoard b = Empty(2, 4);
  b.areas = std::vector<Area>{AreaOf(0, 1, 1, 0)};
  Layout({{0}, {1, 1, 1, 1}}, b);
  EXPECT_EQ(Check(0, 1, false)->type, -1);
  EXPECT_EQ(Check(0, 1, true)->type, 12);
}

TEST_F(RemoveMatchToolTest, WeightIsTheSumOverTheListAndZeroWithoutOne) {
  Layout({{0}, {0}, {0}, {0}, {0}, {1, 1, 1, 0, 2, 0}});
  const auto info = Check(0, 0);
  ASSERT_TRUE(info->list.has_value());
  int sum = 0;
  for (const auto& e : *info->list) sum += e->getWeight();
  EXPECT_EQ(info->totalWeight, sum);
  EXPECT_EQ(Check(0, 4)->totalWeight, 0);
}

TEST_F(RemoveMatchToolTest, TheDryRunChangesNothing) {
  Layout({{0}, {0}, {0}, {0}, {1, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}});
  std::vector<int> before;
  for (int col = 0; col < 3; ++col) before.push_back(CellAt(0, col).element()->color);
  Check(0, 0);
  for (int col = 0; col < 3; ++col) {
    const Element* e = CellAt(0, col).element();
    EXPECT_EQ(e->color, before[static_cast<std::size_t>(col)]);
    EXPECT_FALSE(e->moving());
    EXPECT_FALSE(e->isWaitForMatch);
    EXPECT_EQ(e->row(), 0);
    EXPECT_EQ(e->col(), col);
  }
  EXPECT_EQ(board->movingCount(), 0);
}

}  // namespace
}  // namespace game
