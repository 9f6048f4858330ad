// The board queries: neighbours, areas, blast rings, spawner draws, free pieces and bombs.
#include "rules/GetHaveElementAndCellTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/Area.h"
#include "board/Cell.h"
#include "board/Creater.h"
#include "board/Element.h"
#include "core/config/GeneralConfig.h"
#include "core/ui/UIType.h"
#include "engine/math/Random.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"

namespace game {
namespace {

using testing_support::PieceBoard;
using Tool = GetHaveElementAndCellTool;
using RowCol = std::pair<int, int>;

// Keeps the order the tool returned and drops no duplicates, so a comparison with its result also
// checks order and count. Pairs are (row, column), and each pointer is dereferenced, so the list
// must hold no null.
std::vector<RowCol> Coordinates(const std::vector<Cell*>& cells) {
  std::vector<RowCol> out;
  for (const Cell* c : cells) out.emplace_back(c->row, c->col);
  return out;
}

// Corners go in as x = column and y = row, the reverse of the (row, column) order used by the cell
// calls. Rows count upward from the bottom, so top is the larger number: MakeArea(0, 8, 4, 0)
// spans columns 0 to 4 and rows 8 down to 0.
Area MakeArea(int left, int top, int right, int bottom) {
  Area area;
  area.start.x = left;
  area.start.y = top;
  area.end.x = right;
  area.end.y = bottom;
  return area;
}

class GetHaveElementAndCellToolTest : public testing_support::EngineFixture {
 protected:
  // Rows and columns both run from 0 to 8. GoogleTest builds a new fixture object for each test,
  // so pieces, windows and flags set in one test do not reach the next.
  PieceBoard b{9, 9};
};

TEST_F(GetHaveElementAndCellToolTest, BlastRingsGoRoundTheCellInTheirOrder) {
  // The arguments are row, column and radius. The result is keyed by ring number from 1 up to the
  // radius, and the centre cell belongs to no ring.
  const auto rings = Tool::GetBombRemoveList(*b.board, 4, 4, 2);
  ASSERT_EQ(rings.size(), 2u);
  const std::vector<RowCol> ring1 = {{5, 3}, {5, 4}, {5, 5},  // top, left to right
                                     {4, 5}, {3, 5},          // right side, downward
                                     {3, 4}, {3, 3},          // bottom, right to left
                                     {4, 3}};                 // left side, upward
  EXPECT_EQ(Coordinates(rings.at(1)), ring1);
  // Ring 2 has 16 cells, twice as many as ring 1. It starts at the top-left corner (6, 2), turns
  // at (6, 6), (2, 6) and (2, 2), and ends at (5, 2), just below its start, so each corner is
  // listed once.
  const std::vector<RowCol> ring2 = {{6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 6}, {3, 6},
                                     {2, 6}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 2}};
  EXPECT_EQ(Coordinates(rings.at(2)), ring2);
}

TEST_F(GetHaveElementAndCellToolTest, BlastRingsStopAtTheEdgeOfTheArea) {
  // Bottom-left corner of the grid: only the top and right sides are there.
  const auto corner = Tool::GetBombRemoveList(*b.board, 0, 0, 1);
  // Row -1 and column -1 do not exist, so the walk keeps (1, 0) and (1, 1) from the top side and
  // (0, 1) from the right side, still in walking order.
  EXPECT_EQ(Coordinates(corner.at(1)), (std::vector<RowCol>{{1, 0}, {1, 1}, {0, 1}}));

  // A window of rows 2..6 and columns 1..5; the cell sits on its right edge.
  b.SetWindow(2, 6, 1, 5);
  // Row 6 is also the top row of the window, so the top and right sides both fall away. What is
  // left is the bottom side from right to left, then the left side upward. Cells such as (7, 5)
  // exist in the grid but are dropped because the window is the limit.
  const auto edge = Tool::GetBombRemoveList(*b.board, 6, 5, 2);
  EXPECT_EQ(Coordinates(edge.at(1)), (std::vector<RowCol>{{5, 5}, {5, 4}, {6, 4}}));
  EXPECT_EQ(Coordinates(edge.at(2)), (std::vector<RowCol>{{4, 5}, {4, 4}, {4, 3}, {5, 3}, {6, 3}}));
}

TEST_F(GetHaveElementAndCellToolTest, RingsOutsideTheAreaAreThereButEmpty) {
  b.SetWindow(0, 2, 0, 2);
  const auto rings = Tool::GetBombRemoveList(*b.board, 1, 1, 4);
  // A ring that lies wholly outside keeps its key with an empty list, so a caller can index every
  // ring from 1 to the radius. Around (1, 1) in this 3 by 3 window, ring 1 fits with all 8 cells
  // and ring 2 would already need row 3 or row -1.
  ASSERT_EQ(rings.size(), 4u);
  EXPECT_EQ(rings.at(1).size(), 8u);
  EXPECT_TRUE(rings.at(2).empty());
  EXPECT_TRUE(rings.at(4).empty());
  // A radius of zero or below gives no rings at all, not even an empty one.
  EXPECT_TRUE(Tool::GetBombRemoveList(*b.board, 1, 1, 0).empty());
  EXPECT_TRUE(Tool::GetBombRemoveList(*b.board, 1, 1, -3).empty());
}

// Expected neighbours of cell (4, 4) for one flow direction. "Up" means upstream, against the
// flow, and left and right turn along with it. With flow Left, upstream is column 5 and left is
// row 5, so upLeft is (5, 5).
struct FlowCase {
  Direction flow;
  RowCol left, right, upLeft, upRight, downLeft, downRight;
};

TEST_F(GetHaveElementAndCellToolTest, NeighboursTurnWithTheFlow) {
  const FlowCase cases[] = {
      {Direction::Down, {4, 3}, {4, 5}, {5, 3}, {5, 5}, {3, 3}, {3, 5}},
      {Direction::Up, {4, 5}, {4, 3}, {3, 5}, {3, 3}, {5, 5}, {5, 3}},
      {Direction::Left, {5, 4}, {3, 4}, {5, 5}, {3, 5}, {5, 3}, {3, 3}},
      {Direction::Right, {3, 4}, {5, 4}, {3, 3}, {5, 3}, {3, 5}, {5, 5}},
  };
  Cell& cell = b.cell(4, 4);
  const auto at = [](const Cell* c) { return RowCol{c->row, c->col}; };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.flow));
    // The same cell is turned for each case, so the neighbours depend on the direction it holds at
    // the moment of the call.
    cell.SetpathDirection(static_cast<int>(c.flow));
    EXPECT_EQ(at(Tool::GetLeftCell(*b.board, cell)), c.left);
    EXPECT_EQ(at(Tool::GetRightCell(*b.board, cell)), c.right);
    EXPECT_EQ(at(Tool::GetUpLeftCell(*b.board, cell)), c.upLeft);
    EXPECT_EQ(at(Tool::GetUpRightCell(*b.board, cell)), c.upRight);
    EXPECT_EQ(at(Tool::GetDownLeftCell(*b.board, cell)), c.downLeft);
    EXPECT_EQ(at(Tool::GetDownRightCell(*b.board, cell)), c.downRight);
  }
}

TEST_F(GetHaveElementAndCellToolTest, FlowNeighboursOffTheGridAreTheCellItself) {
  Cell& topLeft = b.cell(8, 0);
  // The flow-aware getters answer with the cell itself when there is no neighbour, so a null check
  // on them finds nothing; compare with the cell or ask the Have query first. The NoDir getters
  // below return null instead.
  EXPECT_EQ(Tool::GetUpLeftCell(*b.board, topLeft), &topLeft);
  EXPECT_FALSE(Tool::HaveUpLeftCell(*b.board, topLeft));
  EXPECT_TRUE(Tool::HaveDownRightCell(*b.board, topLeft));
  EXPECT_EQ(Tool::GetCellUpByNoDir(*b.board, 8, 0), nullptr);
  EXPECT_EQ(Tool::GetCellLeftByNoDir(*b.board, 8, 0), nullptr);
  EXPECT_EQ(Tool::GetCellDownByNoDir(*b.board, 8, 0), &b.cell(7, 0));

  topLeft.SetpathDirection(static_cast<int>(Direction::Mix));  // no straight flow
  // Cell (7, 1) exists, yet without a straight flow the getter falls back to the cell itself. The
  // Have query answers true in that state, so for Mix a true answer does not promise a different
  // cell.
  EXPECT_EQ(Tool::GetDownRightCell(*b.board, topLeft), &topLeft);
  EXPECT_TRUE(Tool::HaveUpLeftCell(*b.board, topLeft));
}

TEST_F(GetHaveElementAndCellToolTest, SpaceToMoveFollowsTheFlow) {
  Cell& lastColumn = b.cell(4, 8);
  lastColumn.SetpathDirection(static_cast<int>(Direction::Right));
  EXPECT_FALSE(Tool::HaveSpaceToMove(*b.board, lastColumn));
  // Column 9 does not exist, so the flow to the right has no room. A portal entrance counts as
  // room whatever lies beside it.
  lastColumn.isPortalEnter = true;
  EXPECT_TRUE(Tool::HaveSpaceToMove(*b.board, lastColumn));
  EXPECT_FALSE(Tool::HaveSpaceToMove(*b.board, b.cell(0, 3)));  // flows down off the bottom
  EXPECT_TRUE(Tool::HaveSpaceToMove(*b.board, b.cell(1, 3)));
}

TEST_F(GetHaveElementAndCellToolTest, GridAndWindowNeighbours) {
  // The piece stands at row 4, column 6, one column beyond the window set next. That separates the
  // grid lookup, which finds the cell, from the window lookups, which return null for both cell
  // and piece.
  b.Place(3, 4, 6);
  b.SetWindow(0, 8, 0, 5);
  EXPECT_EQ(Tool::GetCellInMaxMap(*b.board, Direction::Right, 4, 5), &b.cell(4, 6));
  EXPECT_EQ(Tool::GetCell(*b.board, Direction::Right, 4, 5), nullptr);
  EXPECT_EQ(Tool::GetElement(*b.board, Direction::Right, 4, 5), nullptr);
  EXPECT_EQ(Tool::GetCellInMaxMap(*b.board, Direction::RightUp, 4, 5), &b.cell(5, 6));
  EXPECT_EQ(Tool::GetCellInMaxMap(*b.board, Direction::LeftDown, 0, 0), nullptr);
  EXPECT_EQ(Tool::GetCellInMaxMap(*b.board, Direction::Mix, 4, 4), nullptr);
  Element* piece = b.Place(2, 3, 3);
  EXPECT_EQ(Tool::GetElement(*b.board, Direction::Down, 4, 3), piece);
  // The piece at (3, 3) is exactly the left-down neighbour of (4, 4), so the null comes from the
  // diagonal direction and not from an empty cell.
  EXPECT_EQ(Tool::GetElement(*b.board, Direction::LeftDown, 4, 4), nullptr);  // straight only
}

TEST_F(GetHaveElementAndCellToolTest, FourNeighboursInsideTheWindow) {
  auto around = Tool::GetCellAround4(*b.board, 0, 0);
  EXPECT_EQ(around.size(), 2u);
  around = Tool::GetCellAround4(*b.board, 4, 4);
  std::vector<RowCol> got = Coordinates(around);
  // Sorting takes the order out of the comparison: the test fixes which four cells come back, not
  // their sequence.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<RowCol>{{3, 4}, {4, 3}, {4, 5}, {5, 4}}));
}

TEST_F(GetHaveElementAndCellToolTest, DirectionBetweenPieces) {
  Element* centre = b.Place(1, 4, 4);
  struct Case {
    RowCol at;
    Direction dir;
  };
  // The direction runs from the first piece to the second and needs a shared row or column, at any
  // distance: (4, 7) is three columns away and still Right. A diagonal, or the same cell, gives
  // Mix.
  const Case cases[] = {{{4, 2}, Direction::Left},  {{4, 7}, Direction::Right}, {{1, 4}, Direction::Down},
                        {{6, 4}, Direction::Up},    {{5, 5}, Direction::Mix},   {{4, 4}, Direction::Mix}};
  for (const Case& c : cases) {
    Element* other = b.Place(2, c.at.first, c.at.second);
    EXPECT_EQ(Tool::GetDirToElements(*centre, *other), c.dir) << c.at.first << "," << c.at.second;
  }
  EXPECT_TRUE(Tool::CellsIsNeighbor(b.cell(4, 4), b.cell(4, 5)));
  EXPECT_FALSE(Tool::CellsIsNeighbor(b.cell(4, 4), b.cell(5, 5)));
  EXPECT_FALSE(Tool::CellsIsNeighbor(b.cell(4, 4), b.cell(4, 4)));
}

TEST_F(GetHaveElementAndCellToolTest, PiecesInTheCurrentNextAndGivenArea) {
  // The two areas share column 4, so the pieces stand in columns 1 and 6, where each belongs to
  // just one area. Area 0 is the current one until currArea is changed below.
  b.board->data.areaList = {MakeArea(0, 8, 4, 0), MakeArea(4, 8, 8, 0)};
  b.SetWindow(0, 8, 0, 4);
  Element* left = b.Place(1, 2, 1);
  Element* right = b.Place(1, 2, 6);
  EXPECT_TRUE(Tool::CheckCellInCrrentArea(*b.board, *left));
  EXPECT_FALSE(Tool::CheckCellInCrrentArea(*b.board, *right));
  EXPECT_TRUE(Tool::CheckCellInNextArea(*b.board, *right));
  EXPECT_FALSE(Tool::CheckCellInNextArea(*b.board, *left));
  EXPECT_TRUE(Tool::CheckCellInCustomArea(*b.board, *right, 1));
  // There are two areas, so index 2 is one past the end. That index and a negative one answer
  // false.
  EXPECT_FALSE(Tool::CheckCellInCustomArea(*b.board, *right, 2));
  EXPECT_FALSE(Tool::CheckCellInCustomArea(*b.board, *right, -1));
  b.board->currArea = 1;  // the last area has no next
  EXPECT_FALSE(Tool::CheckCellInNextArea(*b.board, *right));
}

TEST_F(GetHaveElementAndCellToolTest, ColourDrawFollowsTheWeights) {
  b.logic->probabilityList = {0, 0, 0, 0, 0, 0, 0};
  // With all weights at zero the draw falls back to colour 1. The null cell means that no spawner
  // takes part.
  EXPECT_EQ(Tool::RandomCreateElement(*b.board, nullptr), 1);
  // The weight at index i belongs to colour i + 1, so a lone weight at index 1 always yields
  // colour 2.
  b.logic->probabilityList = {0, 5, 0, 0, 0, 0, 0};
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Tool::RandomCreateElement(*b.board, nullptr), 2);
  b.logic->probabilityList = {0, 1, 0, 0, 0, 0, 1};
  std::vector<int> seen(8, 0);
  for (int i = 0; i < 200; ++i) ++seen[static_cast<std::size_t>(Tool::RandomCreateElement(*b.board, nullptr))];
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[7], 0);
  // The sum shows that no colour of weight zero slipped in. The counter has 8 slots because
  // colours run up to 7 and index it directly.
  EXPECT_EQ(seen[2] + seen[7], 200);
  b.logic->probabilityList = {0, 3, 0, 0, 0, 0, 2};
  // The list names each colour with a positive weight once, in ascending order; weights 3 and 2 do
  // not repeat an entry.
  EXPECT_EQ(Tool::RandomCreateElementList(*b.board, nullptr), (std::vector<int>{2, 7}));
}

TEST_F(GetHaveElementAndCellToolTest, SeededSpawnerDrawsRepeat) {
  Creater spawner;
  spawner.index = 11;
  spawner.probability = 60;
  spawner.p.x = 2;
  spawner.p.y = 8;
  b.board->data.createrList = {spawner};
  const auto draws = [&] {
    // The random state is shared by the engine, so it is reset inside the lambda. Without that,
    // the second run would continue the stream where the first stopped and the codes would differ.
    engine::Random::InitState(1234);
    std::vector<int> codes;
    for (int i = 0; i < 40; ++i) codes.push_back(Tool::RandomCreateElement(*b.board, &b.cell(8, 2)));
    return codes;
  };
  const std::vector<int> first = draws();
  EXPECT_EQ(draws(), first);
  std::vector<int> kinds(first);
  std::sort(kinds.begin(), kinds.end());
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  for (int code : kinds) {
    EXPECT_TRUE((code >= 1 && code <= 7) || code == 10 || code == 11 || code == 12 || code == 13)
        << code;
  }
  EXPECT_GT(kinds.size(), 3u);  // colours and specials both come out of 40 draws
  // No spawner at this cell: colours only.
  for (int i = 0; i < 20; ++i) EXPECT_LE(Tool::RandomCreateElement(*b.board, &b.cell(8, 3)), 7);
}

TEST_F(GetHaveElementAndCellToolTest, SpawnerSpecialPieceByKind) {
  struct Case {
    int kind;
    std::vector<int> allowed;
  };
  const Case cases[] = {{2, {10}},     {3, {11, 12}},         {4, {13}},     {5, {14}},
                        {6, {21}},     {7, {10, 21}},         {8, {10, 11, 12}}, {9, {10, 13}},
                        {10, {14, 21}}, {11, {10, 11, 12, 13}}, {12, {21, 11, 12, 13}}, {13, {52}}};
  Creater spawner;
  spawner.probability = 100;
  spawner.p.x = 0;
  spawner.p.y = 8;
  // Seeded once for the whole table, so the cases draw from one stream: adding or moving a case
  // changes the draws of those after it.
  engine::Random::InitState(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    spawner.index = c.kind;
    b.board->data.createrList = {spawner};
    std::vector<int> got;
    for (int i = 0; i < 60; ++i) got.push_back(Tool::RandomCreateElement(*b.board, &b.cell(8, 0)));
    // Checked both ways: nothing outside the allowed set may come out, and each allowed code must
    // turn up within the 60 draws. The probability of 100 keeps plain colours out of these draws.
    for (int code : got) {
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), code), c.allowed.end()) << code;
    }
    for (int code : c.allowed) {
      EXPECT_NE(std::find(got.begin(), got.end(), code), got.end()) << "never " << code;
    }
  }
  b.logic->isFinish = true;  // a finished level spawns colours only
  for (int i = 0; i < 20; ++i) EXPECT_LE(Tool::RandomCreateElement(*b.board, &b.cell(8, 0)), 7);
}

TEST_F(GetHaveElementAndCellToolTest, JewelSpawnerGivesAJewelOnlyWhileNoneIsOnTheBoard) {
  std::vector<int> targets(14, 0);
  targets[10] = 3;
  b.SetTargets(targets);
  Creater spawner;
  spawner.index = 1;
  spawner.probability = 100;
  spawner.p.x = 4;
  spawner.p.y = 8;
  b.board->data.createrList = {spawner};
  EXPECT_EQ(Tool::RandomCreateElement(*b.board, &b.cell(8, 4)), 22);
  b.Place(22, 0, 0);
  for (int i = 0; i < 20; ++i) EXPECT_LE(Tool::RandomCreateElement(*b.board, &b.cell(8, 4)), 7);
  // JewelNum goes back to 0 while the piece still stands at (0, 0), so this last draw looks at
  // canDropJewel being off.
  b.board->JewelNum = 0;
  b.logic->canDropJewel = false;
  EXPECT_LE(Tool::RandomCreateElement(*b.board, &b.cell(8, 4)), 7);
}

TEST_F(GetHaveElementAndCellToolTest, MostFrequentColourBreaksTiesByTheLaterFirstSighting) {
  EXPECT_EQ(Tool::GetRandomColorInBoard(*b.board), 1);
  b.Place(5, 0, 0);
  b.Place(3, 0, 1);
  b.Place(5, 2, 2);
  b.Place(3, 2, 3);
  // Colours 5 and 3 both count two. Colour 5 is first seen at (0, 0) and colour 3 at (0, 1), so
  // the tie goes to 3.
  EXPECT_EQ(Tool::GetRandomColorInBoard(*b.board), 3);
  b.Place(5, 3, 3);
  EXPECT_EQ(Tool::GetRandomColorInBoard(*b.board), 5);
  // Pieces that move or stand in a blocked cell do not count, bramble aside.
  b.Place(6, 4, 0)->SetMoving(true);
  b.Place(6, 4, 1)->SetMoving(true);
  b.Place(6, 4, 2)->SetMoving(true);
  b.Place(7, 5, 0);
  b.Place(7, 5, 1);
  b.Place(7, 5, 2);
  b.Place(20000, 5, 0);  // honey blocks
  b.Place(20000, 5, 1);
  EXPECT_EQ(Tool::GetRandomColorInBoard(*b.board), 5);
  // Honey leaves only the 7 at (5, 2) counting. These two bring colour 7 to three, level with
  // colour 5, and the later first sighting wins. If bramble were left out, 7 would have two and 5
  // would stay ahead.
  b.Place(7, 6, 0);
  b.Place(10000, 6, 0);  // bramble still counts
  b.Place(7, 6, 1);
  EXPECT_EQ(Tool::GetRandomColorInBoard(*b.board), 7);
}

TEST_F(GetHaveElementAndCellToolTest, FreePlainPiecesAndTheirPairs) {
  std::vector<Cell*> list;
  b.Place(2, 3, 3);
  EXPECT_TRUE(Tool::GetTwoNormalCellNear(*b.board, list).empty());
  EXPECT_EQ(list.size(), 1u);

  b.Place(4, 3, 4);
  b.Place(6, 4, 3);
  b.Place(1, 5, 5)->removed = true;
  b.Place(13, 3, 5);  // a bomb is not plain
  b.Place(41, 2, 3);  // a cloud blocks
  const auto pairs = Tool::GetTwoNormalCellNear(*b.board, list);
  // The list is an output that is rebuilt on each call: (3, 3) was already in it from the first
  // call and appears once here.
  EXPECT_EQ(Coordinates(list), (std::vector<RowCol>{{3, 3}, {3, 4}, {4, 3}}));
  // Each touching pair is reported once, not in both orders. Cells (3, 4) and (4, 3) meet only
  // diagonally and make no pair.
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].cell1.get(), &b.cell(3, 3));
  EXPECT_EQ(pairs[0].cell2.get(), &b.cell(3, 4));
  EXPECT_EQ(pairs[1].cell2.get(), &b.cell(4, 3));
}

TEST_F(GetHaveElementAndCellToolTest, BombCellsFromTheGridOriginToTheWindowEnd) {
  b.Place(10, 0, 0);
  b.Place(14, 5, 5);
  b.Place(11, 7, 7);  // beyond the window's end
  b.Place(12, 1, 1);
  b.Place(20000, 1, 1);  // covered
  b.SetWindow(3, 6, 3, 6);
  // The scan starts at row 0, column 0 and not at the window's start, so the bomb at (0, 0) counts
  // although the window begins at 3. Only the window's end, row 6 and column 6, cuts it off.
  EXPECT_EQ(Coordinates(Tool::GetBombCellList(*b.board)), (std::vector<RowCol>{{0, 0}, {5, 5}}));
}

TEST_F(GetHaveElementAndCellToolTest, SupplyUpThePath) {
  // A path in column 2 from the top row down: each cell's previous cell is the one above.
  for (int r = 0; r < 8; ++r) b.cell(r, 2).PreCell = &b.cell(r + 1, 2);
  b.cell(8, 2).isHead = true;
  // True means that the supply is cut: walking up the PreCell links meets a blocker before a live
  // piece or the head. The nearest find decides, which is why the piece at row 2 below outweighs
  // the cat at row 4.
  EXPECT_FALSE(Tool::getHaveObjInThisCol(*b.board, b.cell(0, 2)));  // nothing above but the head
  b.Place(24, 4, 2);                                                 // a cat blocks
  EXPECT_TRUE(Tool::getHaveObjInThisCol(*b.board, b.cell(0, 2)));
  b.Place(3, 2, 2);  // a live piece below the block will fall in
  EXPECT_FALSE(Tool::getHaveObjInThisCol(*b.board, b.cell(0, 2)));
  b.cell(2, 2).element()->removed = true;  // a removed one does not
  EXPECT_TRUE(Tool::getHaveObjInThisCol(*b.board, b.cell(0, 2)));
  EXPECT_FALSE(Tool::getHaveObjInThisCol(*b.board, b.cell(8, 2)));
}

TEST_F(GetHaveElementAndCellToolTest, TargetAndComboIcons) {
  // The picture tables are static and outlive the test, so copies are taken here and put back at
  // the end; otherwise later tests in the same process would see these made-up entries.
  const auto saved = std::pair(GeneralConfig::ElementPictures, GeneralConfig::UIPictures);
  GeneralConfig::ElementPictures.clear();
  for (int code : {1, 7, 22, 23, 24, 41, 81, 600}) {
    GeneralConfig::ElementPictures[code] = engine::SpriteRef{"code" + std::to_string(code), {}};
  }
  GeneralConfig::UIPictures[UIType::Vase] = engine::SpriteRef{"vase", {}};
  GeneralConfig::UIPictures[UIType::ComboLevel3] = engine::SpriteRef{"combo3", {}};
  // Target ids 1 to 7 use the piece code of the same number. From 8 on the two differ: 8 takes its
  // picture from the UI table, and 9 uses piece code 600.
  const std::pair<int, const char*> icons[] = {{1, "code1"},    {7, "code7"},    {8, "vase"},
                                               {9, "code600"},  {10, "code23"},  {11, "code22"},
                                               {12, "code41"},  {13, "code81"},  {14, "code24"}};
  for (const auto& [tarID, name] : icons) {
    ASSERT_TRUE(Tool::GetPicture(tarID).has_value()) << tarID;
    EXPECT_EQ(Tool::GetPicture(tarID)->name, name);
  }
  EXPECT_FALSE(Tool::GetPicture(0).has_value());
  EXPECT_FALSE(Tool::GetPicture(15).has_value());
  EXPECT_EQ(Tool::GetComboPicture(3)->name, "combo3");
  EXPECT_FALSE(Tool::GetComboPicture(5).has_value());
  GeneralConfig::ElementPictures = saved.first;
  GeneralConfig::UIPictures = saved.second;
}

TEST_F(GetHaveElementAndCellToolTest, PathLinks) {
  Cell& cell = b.cell(3, 3);
  EXPECT_FALSE(Tool::HaveNextCell(*b.board, cell));
  cell.NextCell = &b.cell(2, 3);
  EXPECT_TRUE(Tool::HaveNextCell(*b.board, cell));
  EXPECT_EQ(Tool::GetNextCell(*b.board, cell), &b.cell(2, 3));
  // The tail flag overrides the link: NextCell still points at (2, 3), yet the query now says
  // there is no next cell.
  cell.isTail = true;
  EXPECT_FALSE(Tool::HaveNextCell(*b.board, cell));
  // This test links no PreCell, and the answer changes only when isHead is set, so a true result
  // is no proof of a usable PreCell.
  EXPECT_TRUE(Tool::HavePreviousCell(*b.board, cell));
  cell.isHead = true;
  EXPECT_FALSE(Tool::HavePreviousCell(*b.board, cell));
}

}  // namespace
}  // namespace game
