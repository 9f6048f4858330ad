// The match rule: its dry run (runs, squares, the outcome it rates a piece with) and Match acting
// on a board (which bomb a shape makes, where, and the removal it posts).
#include "rules/RemoveMatchTool.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/messages/CreateOneMoveToBomb.h"
#include "board/messages/RemoveElementListMessage.h"
#include "board/messages/RemoveElementListToBombMessage.h"
#include "engine/objects/Transform.h"
#include "rules/RemoveCheckInfo.h"
#include "support/BoardFixture.h"
#include "support/EngineFixture.h"
#include "support/HandSteppedLoop.h"
#include "support/PieceBoard.h"
#include "support/PieceRows.h"
#include "support/ScopedTuning.h"

namespace game {
namespace {

using testing_support::AreaOf;
using testing_support::PieceBoard;
using testing_support::TestBoard;

// Belongs to the layered codes of a base board; the colour pictures passed to Layout() write an
// empty cell as 0 instead.
constexpr int N = 99;  // a cell without a piece

TestBoard Empty(int rows, int cols) {
  TestBoard b;
  b.rowsTopFirst.assign(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(cols), N));
  return b;
}

// Keeps the order of the pieces, because the walk order is part of what the tests compare.
std::vector<std::pair<int, int>> Positions(const std::vector<Element*>& pieces) {
  std::vector<std::pair<int, int>> out;
  for (const Element* e : pieces) out.emplace_back(e->row(), e->col());
  return out;
}

// Covers the parts of the rule that only read the board: the run walks, the square search and the
// rating that combines them. A test lays out colours, then asks about one cell.
class RemoveMatchToolTest : public testing_support::BoardFixture {
 protected:
  // Builds an empty board of 6 x 6 with the given layered codes, then paints the colours.
  void Layout(const std::vector<std::vector<int>>& colours, const TestBoard& base = Empty(6, 6)) {
    // Build must come first, since Paint colours the cells it creates. A test may call Layout()
    // twice; element pointers from the first board should not be kept across the second call.
    Build(base);
    Paint(colours);
  }
  // The cell must hold a piece, as its element is dereferenced. With isAllArea left true, the
  // current area does not limit the search.
  std::shared_ptr<RemoveCheckInfo> Check(int row, int col, bool isAllArea = true) {
    return RemoveMatchTool::RemoveMatchCheck(*board, *CellAt(row, col).element(), isAllArea);
  }
};

// The expected type is -1 for no match, 1 for a plain three, 10 for a square, 11 for a vertical
// four, 12 for a horizontal four, 13 for an L or T and 14 for five in line.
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
    // No match leaves the optional unset, which differs from an empty list; code that reads the
    // list must test for it first.
    EXPECT_FALSE(info->list.has_value());
  } else {
    ASSERT_TRUE(info->list.has_value());
    EXPECT_EQ(info->list->size(), c.listSize);
    // Runs and squares share pieces. In SquareInsideARunOfThree the vertical run gives (4, 1), (3,
    // 1), (2, 1) and the square adds (3, 2) and (2, 2), so the list must hold five and not count
    // the shared ones twice.
    std::set<const Element*> distinct;
    for (const auto& e : *info->list) distinct.insert(e.get());
    EXPECT_EQ(distinct.size(), c.listSize) << "repeats are dropped";
  }
  EXPECT_EQ(info->owner.get(), CellAt(c.row, c.col).element());
  // The rating knows nothing of a swap, so the partner list is left for the caller to fill.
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

// The case names become part of the test names, so they must be unique and contain only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, RemoveMatchRates, ::testing::ValuesIn(kRateCases),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return info.param.name; });

TEST_F(RemoveMatchToolTest, ShortVerticalRunsReadFromTheTopDownAndLongOnesAsWalked) {
  Layout({{0}, {0}, {1}, {1}, {1}, {1}});  // rows 0 to 3 in column 0
  // A run of four keeps the walk order: upward from the tested piece, nearest first, then the
  // piece itself, then downward.
  EXPECT_EQ(Positions(RemoveMatchTool::CalVertical(*board, *CellAt(1, 0).element(), true)),
            (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {1, 0}, {0, 0}}));
  Put(3, 0, 2);
  // With row 3 recoloured the run is three long and is sorted from the top. Starting at row 0 the
  // plain walk would give rows 1, 2, 0, so this call shows the sorting; from row 1 both orders are
  // the same.
  EXPECT_EQ(Positions(RemoveMatchTool::CalVertical(*board, *CellAt(0, 0).element(), true)),
            (std::vector<std::pair<int, int>>{{2, 0}, {1, 0}, {0, 0}}));
  EXPECT_EQ(Positions(RemoveMatchTool::CalVertical(*board, *CellAt(1, 0).element(), true)),
            (std::vector<std::pair<int, int>>{{2, 0}, {1, 0}, {0, 0}}));
}

TEST_F(RemoveMatchToolTest, HorizontalRunsReadNearestLeftFirstThenNearestRight) {
  Layout({{0}, {0}, {0}, {0}, {0}, {1, 1, 1, 1, 1, 1}});
  // Left neighbours come first, then the tested piece, then the right ones. Horizontal runs are
  // not re-sorted by length, unlike vertical ones.
  EXPECT_EQ(Positions(RemoveMatchTool::CalHorizontal(*board, *CellAt(0, 2).element(), true)),
            (std::vector<std::pair<int, int>>{{0, 1}, {0, 0}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));
}

TEST_F(RemoveMatchToolTest, RunsReachAtMostFourCellsEachWay) {
  TestBoard wide = Empty(1, 11);
  Build(wide);
  for (int col = 0; col < 11; ++col) Put(0, col, 3);
  // From column 5 the walk covers columns 1 to 9: four on either side plus the piece itself.
  // Columns 0 and 10 have the same colour but lie out of reach.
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
  // The picture has 0 in column 2, where the base board already supplies the covered piece. Honey
  // there leaves runs of two and one; bramble lets columns 0 to 3 join into four, hence 12.
  Layout({{0}, {1, 1, 0, 1, 2}}, honey);
  EXPECT_EQ(Check(0, 1)->type, -1);

  TestBoard bramble = Empty(2, 5);
  bramble.rowsTopFirst[1] = {N, N, 10001, N, N};
  Layout({{0}, {1, 1, 0, 1, 2}}, bramble);
  EXPECT_EQ(Check(0, 1)->type, 12);
}

TEST_F(RemoveMatchToolTest, ABrambleCoveredPieceCompletesASquareAndAHoneyCoveredOneDoesNot) {
  TestBoard bramble = Empty(2, 2);
  // The covered piece sits at (1, 0), the top left, because the rows are listed from the top. It
  // is the fourth corner of the square tested from (0, 0), so the cover alone decides between 10
  // and -1.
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
  // A removed piece in column 2 leaves two usable pieces, too few for a run.
  CellAt(0, 2).element()->removed = true;
  EXPECT_EQ(Check(0, 0)->type, -1);
  // Cleared before the next flag is set, so the following results depend on isWaitForMatch alone.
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
  // The bombs share colour -1, so comparing colours alone would treat them as equals. The vertical
  // walk must reject them, while the square search accepts them.
  ASSERT_EQ(bomb.color, -1);
  EXPECT_TRUE(RemoveMatchTool::CalVertical(*board, bomb, true).empty());
  EXPECT_EQ(Check(0, 0)->type, 10);
}

TEST_F(RemoveMatchToolTest, OutsideTheWholeGridOnlyTheCurrentAreaCounts) {
  TestBoard b = Empty(2, 4);
  // The same four pieces are rated twice with only the flag changed. Held to this area the run
  // falls short of three; over the whole grid it is four long and rates 12.
  b.areas = std::vector<Area>{AreaOf(0, 1, 1, 0)};
  Layout({{0}, {1, 1, 1, 1}}, b);
  EXPECT_EQ(Check(0, 1, false)->type, -1);
  EXPECT_EQ(Check(0, 1, true)->type, 12);
}

TEST_F(RemoveMatchToolTest, WeightIsTheSumOverTheListAndZeroWithoutOne) {
  Layout({{0}, {0}, {0}, {0}, {0}, {1, 1, 1, 0, 2, 0}});
  const auto info = Check(0, 0);
  ASSERT_TRUE(info->list.has_value());
  // Summed from getWeight() rather than written as a number, so changing the weights does not
  // break the test.
  int sum = 0;
  for (const auto& e : *info->list) sum += e->getWeight();
  EXPECT_EQ(info->totalWeight, sum);
  EXPECT_EQ(Check(0, 4)->totalWeight, 0);
}

TEST_F(RemoveMatchToolTest, TheDryRunChangesNothing) {
  // The piece at (0, 0) belongs to a run of three and to a square. That is a case where Match
  // would mark pieces and post a removal, so any side effect of the dry run would show here.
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
  // The board keeps its own count of moving pieces, which is checked besides the flags on the
  // pieces.
  EXPECT_EQ(board->movingCount(), 0);
}

// ---- Match: the rule acting on the board ---------------------------------------------------

using RC = std::pair<int, int>;

// Match acting on a hand-set board. The frame loop's object is off and its items are stepped by
// hand, so what the rule posts stays in the queue for the test to read.
class MatchTest : public testing_support::EngineFixture {
 protected:
  // Fixes the flight time of the merging pieces at a known value; the shape tests expect 0.5 s
  // flights and a merge effect 0.2 s before they end.
  MatchTest() { tuning->CreateBombSpeed = 0.5f; }

  void Paint(const std::vector<std::string>& rowsTopFirst) {
    testing_support::PaintRows(b, rowsTopFirst);
  }
  void Frames(int n) { queue.Frames(n); }

  Element* At(RC rc) const { return b.cell(rc.first, rc.second).element(); }
  // Passing false holds the match to the current area, which the window check in
  // PiecesThatCannotMatchReturnNone relies on. An empty cell passes null, which Match accepts and
  // answers with -1.
  int Match(RC rc) { return RemoveMatchTool::Match(*b.board, At(rc), false); }

  // Reads the cells recorded in the entries, in posted order, so the comparison covers both
  // membership and sequence.
  static std::vector<RC> CellsOf(const std::vector<ElementRemoveInfo>& list) {
    std::vector<RC> cells;
    for (const ElementRemoveInfo& e : list) cells.emplace_back(e.cell->row, e.cell->col);
    return cells;
  }

  // Members are built in this order, and the stepper below takes the board's loop, so the board
  // must stay first.
  PieceBoard b{7, 7};
  testing_support::HandSteppedLoop queue{*b.loop};
  testing_support::ScopedTuning tuning;
};

// For a bomb, the first entry need not be the tested cell: an L is tested at the end of an arm but
// its bomb appears at the crossing.
struct ShapeCase {
  const char* name;
  std::vector<std::string> rows;  // 7 x 7, top row first
  RC tested;
  int outcome;
  std::vector<RC> entries;  // in posted order; for a bomb the bomb's cell first
};

// The names hold spaces and colons, which test names may not, so they are only printed through
// this operator and the cases go by index.
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) { return out << c.name; }

// Both L cases expect one identical list, since the result depends on the crossing and not on the
// arm tested. From (2, 1) the vertical three reads (4, 1), (3, 1), then the row adds (2, 2), (2,
// 3). The cross of four makes 13 from seven pieces here, although the dry run rates such a cross
// 12 with a list of four.
const ShapeCase kShapes[] = {
    {"vertical three: top row down",
     {".......", ".......", "...1...", "...1...", "...1...", ".......", "......."},
     {3, 3}, 1, {{4, 3}, {3, 3}, {2, 3}}},
    {"horizontal three from its right end: left nearest first",
     {".......", ".......", ".......", "..111..", ".......", ".......", "......."},
     {3, 4}, 1, {{3, 3}, {3, 2}, {3, 4}}},
    {"vertical four: horizontal rocket, above nearest first, then below",
     {".......", ".......", "...1...", "...1...", "...1...", "...1...", "......."},
     {2, 3}, 11, {{2, 3}, {3, 3}, {4, 3}, {1, 3}}},
    {"horizontal four: vertical rocket",
     {".......", ".......", ".......", ".1111..", ".......", ".......", "......."},
     {3, 2}, 12, {{3, 2}, {3, 1}, {3, 3}, {3, 4}}},
    {"vertical five from its end: colour bomb where tested",
     {".......", ".......", "...2...", "...2...", "...2...", "...2...", "...2..."},
     {0, 3}, 14, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}},
    {"horizontal five",
     {".......", ".......", ".......", ".33333.", ".......", ".......", "......."},
     {3, 3}, 14, {{3, 3}, {3, 2}, {3, 1}, {3, 4}, {3, 5}}},
    {"L tested at the end of its vertical arm: area bomb at the crossing",
     {".......", ".......", ".4.....", ".4.....", ".444...", ".......", "......."},
     {4, 1}, 13, {{2, 1}, {4, 1}, {3, 1}, {2, 2}, {2, 3}}},
    {"L tested at the end of its horizontal arm",
     {".......", ".......", ".4.....", ".4.....", ".444...", ".......", "......."},
     {2, 3}, 13, {{2, 1}, {4, 1}, {3, 1}, {2, 2}, {2, 3}}},
    {"T tested at its crossing",
     {".......", ".......", ".555...", "..5....", "..5....", ".......", "......."},
     {4, 2}, 13, {{4, 2}, {3, 2}, {2, 2}, {4, 1}, {4, 3}}},
    {"cross of four: area bomb",
     {".......", ".......", "...1...", ".1111..", "...1...", "...1...", "......."},
     {3, 3}, 13, {{3, 3}, {4, 3}, {2, 3}, {1, 3}, {3, 2}, {3, 1}, {3, 4}}},
    {"square: fly bomb",
     {".......", ".......", ".......", "..11...", "..11...", ".......", "......."},
     {2, 2}, 10, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}},
    {"square with one more piece above: still a fly bomb",
     {".......", ".......", "..1....", "..11...", "..11...", ".......", "......."},
     {2, 2}, 10, {{2, 2}, {3, 2}, {2, 3}, {3, 3}, {4, 2}}},
};

class RemoveMatchShapeTest : public MatchTest,
                             public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RemoveMatchShapeTest, MakesItsOutcomeAtItsPlaceAndPostsTheGroup) {
  const ShapeCase& c = GetParam();
  Paint(c.rows);
  const RC bombAt = c.entries.front();
  Element* bomb = At(bombAt);
  // Read before Match runs, so the expected colour cannot depend on what Match does to the piece.
  // For these plain pieces type and colour are the same number.
  const int colour = bomb->type();
  EXPECT_EQ(Match(c.tested), c.outcome);
  // Counts groups, not pieces: seven pieces in a cross still add one.
  EXPECT_EQ(b.logic->matchNum, 1);
  ASSERT_EQ(b.Logic().size(), 1u);
  const LogicMessageEvent& posted = b.Logic()[0];

  if (c.outcome == 1) {
    ASSERT_EQ(posted.type, LogicMessageType::RemoveElementList);
    const auto& m = *std::get<std::shared_ptr<RemoveElementListMessage>>(posted.message);
    EXPECT_EQ(CellsOf(m.list), c.entries);
    EXPECT_FLOAT_EQ(m.delayTime, 0.0f);
    EXPECT_EQ(m.removeFromType, -1);
    for (const ElementRemoveInfo& e : m.list) {
      EXPECT_TRUE(e.showAnim);
      EXPECT_FLOAT_EQ(e.delay, 0.2f);
      EXPECT_EQ(e.ChangeToBomb, -1);
      // Marking the pieces as moving keeps a second Match from claiming them before the posted
      // removal is handled, since a moving piece returns -1.
      EXPECT_TRUE(e.cell->element()->moving());
    }
    // A plain three has no merge, so no flight is sent to the renderer.
    EXPECT_TRUE(b.TakeRender().empty());
    return;
  }

  ASSERT_EQ(posted.type, LogicMessageType::RemoveElementListToCreateBomb);
  const auto& m = *std::get<std::shared_ptr<RemoveElementListToBombMessage>>(posted.message);
  EXPECT_EQ(CellsOf(m.list), c.entries);
  EXPECT_EQ(m.color, colour);
  EXPECT_EQ(m.count, static_cast<int>(c.entries.size()));  // 1 + one flight per other piece
  EXPECT_EQ(m.list[0].ChangeToBomb, c.outcome);
  EXPECT_FLOAT_EQ(m.list[0].delay, c.outcome == 10 ? 0.2f : 0.1f);
  EXPECT_EQ(bomb->isReadyToBomb, c.outcome != 10);  // the fly bomb's piece is not marked
  // The piece that turns into the bomb stays put, while the others are marked as moving because
  // they fly to it.
  EXPECT_FALSE(bomb->moving());
  for (std::size_t i = 1; i < m.list.size(); ++i) {
    EXPECT_EQ(m.list[i].ChangeToBomb, -1);
    EXPECT_FALSE(m.list[i].showAnim);
    EXPECT_FLOAT_EQ(m.list[i].delay, 0.2f);
    EXPECT_TRUE(m.list[i].cell->element()->moving());
  }
  // Taking the messages also empties the queue, so the checks after the frames below see only what
  // those frames add.
  const auto render = b.TakeRender();
  // One flight for each piece except the bomb: an L of five gives four.
  ASSERT_EQ(render.size(), c.entries.size() - 1);
  for (const RenderMessageEvent& r : render) {
    ASSERT_EQ(r.type, RenderMessageType::CreateOneMoveToBomb);
    const auto& flight = *std::get<std::shared_ptr<CreateOneMoveToBomb>>(r.message);
    EXPECT_EQ(flight.endPos, bomb->transform().position());
    EXPECT_FLOAT_EQ(flight.time, 0.5f);
  }
  // The merge effect once the clock passes 0.5 - 0.2 s.
  Frames(3);
  // With a flight of 0.5 s the effect is due after 0.3 s. Three frames do not pass that point and
  // the fourth does, so a change to the frame length or CreateBombSpeed needs new counts here.
  EXPECT_TRUE(b.TakeRender().empty());
  Frames(1);
  EXPECT_EQ(b.TakeRenderKinds(), std::vector<RenderMessageType>{RenderMessageType::MixElement});
}

INSTANTIATE_TEST_SUITE_P(Shapes, RemoveMatchShapeTest, ::testing::ValuesIn(kShapes));

TEST_F(MatchTest, PiecesThatCannotMatchReturnNone) {
  Paint({".......", ".......", "...1...", "...1...", "...1...", ".......", "......."});
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*spoil)(Element&);
  };
  const Case cases[] = {
      {"moving", [](Element& e) { e.SetMoving(true); }},
      {"removed", [](Element& e) { e.removed = true; }},
      {"waiting for its group", [](Element& e) { e.isWaitForMatch = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Element* tested = At({3, 3});
    c.spoil(*tested);
    EXPECT_EQ(Match({3, 3}), -1);
    // All three flags are reset whichever was set, so the next case starts from a piece that could
    // match.
    tested->SetMoving(false);
    tested->removed = false;
    tested->isWaitForMatch = false;
  }
  EXPECT_EQ(RemoveMatchTool::Match(*b.board, nullptr, false), -1);
  // The window stays in force until the test ends, so this check has to come after the others.
  b.SetWindow(0, 2, 0, 6);  // the tested piece lies above the current area
  EXPECT_EQ(Match({3, 3}), -1);
  // Checked once at the end, so it covers all the refusals above: none of them may post or count a
  // match.
  EXPECT_TRUE(b.Logic().empty());
  EXPECT_EQ(b.logic->matchNum, 0);
}

TEST_F(MatchTest, AJewelIsCollectedOnlyAtTheEndOfItsPath) {
  Element* jewel = b.Place(22, 0, 3);
  // Away from the tail a jewel is refused, although no flag on the piece stops it.
  EXPECT_EQ(Match({0, 3}), -1);
  EXPECT_TRUE(b.Logic().empty());
  b.cell(0, 3).isTail = true;
  // The outcome is the jewel's own type, not a match or bomb code.
  EXPECT_EQ(Match({0, 3}), 22);
  EXPECT_FALSE(b.logic->canDropJewel);
  ASSERT_EQ(b.Logic().size(), 1u);
  const auto& m = *std::get<std::shared_ptr<RemoveElementListMessage>>(b.Logic()[0].message);
  ASSERT_EQ(m.list.size(), 1u);
  EXPECT_EQ(m.list[0].cell.get(), &b.cell(0, 3));
  EXPECT_FALSE(m.list[0].showAnim);
  EXPECT_FLOAT_EQ(m.list[0].delay, 0.2f);
  // Match only posts the removal; the piece stays in its cell until the message is handled, which
  // does not happen in this fixture.
  EXPECT_EQ(b.cell(0, 3).element(), jewel);
}

TEST_F(MatchTest, AGroupWithAMovingPieceWaitsAndMatchesOnceItHasArrived) {
  Paint({".......", ".......", "...1...", "...1...", "...1...", ".......", "......."});
  Element* falling = At({4, 3});
  falling->SetMoving(true);
  // The still pieces cannot be removed yet, so Match reports none but marks the three as waiting,
  // including the one still moving.
  EXPECT_EQ(Match({2, 3}), -1);
  EXPECT_TRUE(b.Logic().empty());
  for (int r = 2; r <= 4; ++r) EXPECT_TRUE(At({r, 3})->isWaitForMatch);
  // A waiting group is not counted twice.
  EXPECT_EQ(Match({3, 3}), -1);
  Frames(2);
  EXPECT_TRUE(b.Logic().empty());
  falling->SetMoving(false);
  // One frame after the last piece has stopped is enough: the wait is checked on the frame loop,
  // not by a new call to Match.
  Frames(1);
  ASSERT_EQ(b.Logic().size(), 1u);
  EXPECT_EQ(CellsOf(std::get<std::shared_ptr<RemoveElementListMessage>>(b.Logic()[0].message)->list),
            (std::vector<RC>{{4, 3}, {3, 3}, {2, 3}}));
  // The flags must be released, or the pieces would refuse later matches.
  for (int r = 2; r <= 4; ++r) EXPECT_FALSE(At({r, 3})->isWaitForMatch);
  EXPECT_EQ(b.logic->matchNum, 1);
}

TEST_F(MatchTest, AWaitingGroupWhoseCellChangedRunsTheRuleAgainAtOnce) {
  Paint({".......", ".......", "...1...", "...1...", "...1...", ".......", "......."});
  At({4, 3})->SetMoving(true);
  EXPECT_EQ(Match({2, 3}), -1);
  // The wait must notice a changed member even while another one is moving; otherwise it would
  // later remove a piece that no longer fits the group.
  At({3, 3})->color = 2;  // changed while the top piece still moves
  Frames(1);
  EXPECT_TRUE(b.Logic().empty());  // the rule ran again and found no match
  for (int r = 2; r <= 4; ++r) EXPECT_FALSE(At({r, 3})->isWaitForMatch);
  At({4, 3})->SetMoving(false);
  // With nothing moving, a wait that was still alive would post its group within these frames.
  Frames(3);
  EXPECT_TRUE(b.Logic().empty());  // and the wait is over
}

}  // namespace
}  // namespace game
