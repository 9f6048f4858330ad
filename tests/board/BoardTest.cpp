// Building a board from its level data: pieces without a ready match, layers, paths, portals,
// belts, cat paths, markers and frame pieces; the reshuffle; the count of running moves.
#include "board/Board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "LevelTestFiles.h"
#include "board/Cell.h"
#include "board/Direction.h"
#include "board/Element.h"
#include "board/messages/RenderMessageType.h"
#include "core/events/MessageDispatcher.h"
#include "core/events/MessageHandler.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "level/GameLogic/GameLogic.h"
#include "level/RenderManager.h"
#include "rules/RemoveCheckInfo.h"
#include "rules/RemoveMatchTool.h"
#include "support/BoardFixture.h"

namespace game {
namespace {

using testing_support::AreaOf;
using testing_support::PathOf;
using testing_support::TestBoard;
using testing_support::TestLevel;

// Builds boards from small hand-written levels and compares the resulting cells, pieces, links and
// child objects with what the level codes ask for. Most tests fill a level description, build it
// through the fixture and then read the board; a few go on to reshuffle it, change its moving
// count or add a bomb. The helpers here are shared: the plain-colour test feeds the search for
// ready matches, which judges both fresh and reshuffled boards. Level rows are written top first
// while row 0 of the board is the bottom one, and path points are column first, then row.
bool IsPlain(int code) { return code >= 1 && code <= 7; }

// Free plain pieces that the dry run over the whole grid finds in a match. A covered piece is
// never the one the match rule starts from: a run reaching it from a free piece is found there.
std::vector<std::string> ReadyMatches(Board& board) {
  std::vector<std::string> found;
  for (int row = 0; row < board.MaxRow; ++row) {
    for (int col = 0; col < board.MaxCol; ++col) {
      const Cell* cell = board.CellAt(row, col);
      Element* piece = cell->element();
      // Cells without a piece, special pieces and covered pieces are passed over before the match
      // rule is asked, as it needs a piece to start from.
      if (piece == nullptr || !IsPlain(piece->color) || cell->Blocked()) continue;
      // The last argument asks for a dry run, so the search can visit the whole grid without
      // removing anything. A type of -1 means no match.
      const int type = RemoveMatchTool::RemoveMatchCheck(board, *piece, true)->type;
      if (type != -1) found.push_back(std::to_string(row) + "," + std::to_string(col) + " rates " + std::to_string(type));
    }
  }
  return found;
}

// Children of the object whose names start with the text.
int ChildrenNamed(const engine::GameObject& parent, const std::string& prefix) {
  int n = 0;
  const engine::Transform& t = parent.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    // A test for the start of the name, so copies with a suffix count too. It also means that a
    // name which begins another name would count both; the frame test compares whole names for
    // that reason. Only direct children are looked at.
    if (t.GetChild(i)->gameObject().name().rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

class BoardTest : public testing_support::BoardFixture {};

// Records the PlayerCanPlay messages of the bus.
class CanPlayRecorder : public engine::Component {
 public:
  void OnMessage(MessageDispatcherType, const std::any& arg) { seen.push_back(std::any_cast<bool>(arg)); }
  std::vector<bool> seen;
};

constexpr int N = 99;  // a cell without a piece

// The first two pieces keep their colour because two alike are no match; the third would complete
// the run and must change to another plain colour.
TEST_F(BoardTest, ThreeFixedPiecesOfOneColourInARowRecolourTheThirdBuilt) {
  TestBoard b;
  b.rowsTopFirst = {{1, 1, 1, 10, 2}};  // the bomb keeps the board from counting as dead
  Build(b);
  EXPECT_EQ(CellAt(0, 0).element()->color, 1);
  EXPECT_EQ(CellAt(0, 1).element()->color, 1);
  EXPECT_NE(CellAt(0, 2).element()->color, 1);
  EXPECT_TRUE(IsPlain(CellAt(0, 2).element()->color));
  // A plain piece's type equals its colour, so a recolouring that updated just one of them would
  // fail here.
  EXPECT_EQ(CellAt(0, 2).element()->type(), CellAt(0, 2).element()->color);
  EXPECT_EQ(CellAt(0, 4).element()->color, 2);
  EXPECT_TRUE(ReadyMatches(*board).empty());
}

// The weights leave colours 1 and 2, and code 0 asks for a random piece. In column 2 colour 1
// completes a run with columns 0 and 1, and colour 2 one with columns 3 and 4, so no choice is
// free of a match. The build must still end, with the match left standing.
TEST_F(BoardTest, WhenEveryColourMatchesTheLastOneTriedStays) {
  TestBoard b;
  b.rowsTopFirst = {{1, 1, 0, 2, 2, 10}};
  Build(TestLevel({b}, {5, 5, 0, 0, 0, 0, 0}));
  const int colour = CellAt(0, 2).element()->color;
  EXPECT_TRUE(colour == 1 || colour == 2) << colour;
  EXPECT_EQ(RemoveMatchTool::RemoveMatchCheck(*board, *CellAt(0, 2).element(), true)->type, 1);
}

// A weight's position gives its colour, counted from 1: the nonzero weights 5, 7 and 9 stand
// second, fourth and sixth, so the list is 2, 4, 6. The test checks which colours occur, not how
// often.
TEST_F(BoardTest, RandomColoursAreDrawnFromTheWeightedColoursOnly) {
  TestBoard b;
  b.rowsTopFirst.assign(5, std::vector<int>(5, 0));
  Build(TestLevel({b}, {0, 5, 0, 7, 0, 9, 0}));
  EXPECT_EQ(board->colorList, (std::vector<int>{2, 4, 6}));
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      const int colour = CellAt(row, col).element()->color;
      EXPECT_TRUE(colour == 2 || colour == 4 || colour == 6) << row << "," << col << ": " << colour;
    }
  }
}

TEST_F(BoardTest, GridIsCentredAndCellsAreNamedAndCheckered) {
  TestBoard b;
  b.rowsTopFirst.assign(3, std::vector<int>(4, N));
  Build(b);
  EXPECT_EQ(board->MaxRow, 3);
  EXPECT_EQ(board->MaxCol, 4);
  // Cells are 0.78 apart and the offset is the centre of the first one. Four columns give 0.39 -
  // 1.56 = -1.17, so the centres lie at -1.17, -0.39, 0.39 and 1.17, even about zero. Three rows
  // start at -0.78.
  EXPECT_FLOAT_EQ(board->offsetx, 0.39f - 0.39f * 4);
  EXPECT_FLOAT_EQ(board->offsety, 0.39f - 0.39f * 3);
  const Cell& cell = CellAt(2, 1);
  EXPECT_EQ(cell.gameObject().name(), "bg_2_1");
  EXPECT_EQ(cell.transform().parent(), &board->container->transform());
  EXPECT_FLOAT_EQ(cell.transform().localPosition().x, board->offsetx + 0.78f);
  EXPECT_FLOAT_EQ(cell.transform().localPosition().y, board->offsety + 2 * 0.78f);
  // The background shows on cells whose row and column add up to an even number: 2 + 1 is odd and
  // hidden, 2 + 2 is even and shown.
  EXPECT_FALSE(CellAt(2, 1).bg->activeSelf());
  EXPECT_TRUE(CellAt(2, 2).bg->activeSelf());
  EXPECT_EQ(CellAt(2, 1).board.get(), board);
  EXPECT_EQ(CellAt(2, 1).row, 2);
  EXPECT_EQ(CellAt(2, 1).col, 1);
}

// One code holds several layers as a sum. 10605 splits into 10000 for the top layer, 600 for the
// bottom layer and 5 for the piece; 1000007 into 1000000 for the last layer and 7 for the piece.
// The sorting orders 3, 10, 15 and 35 keep last, bottom, piece and top layer apart, so a change to
// one must keep that sequence.
TEST_F(BoardTest, LayersOfACellCodeGoToTheirLayersWithTheirOrders) {
  TestBoard b;
  b.rowsTopFirst = {{1000007, 10605}, {N, 10}};  // the bomb keeps the board from a reshuffle
  Build(b);
  const Cell& layered = CellAt(1, 1);
  ASSERT_NE(layered.topElement.get(), nullptr);
  EXPECT_EQ(layered.topElement->color, 10000);
  EXPECT_EQ(layered.topElement->gameObject().name(), "top_elem_1_1");
  EXPECT_EQ(layered.topElement->ImgRenderer()->sortingOrder(), 35);
  ASSERT_NE(layered.bottomElement.get(), nullptr);
  EXPECT_EQ(layered.bottomElement->color, 600);
  EXPECT_TRUE(layered.isHavaGrass);
  EXPECT_EQ(layered.bottomElement->gameObject().name(), "bottom_elem_1_1");
  EXPECT_EQ(layered.bottomElement->ImgRenderer()->sortingOrder(), 10);
  ASSERT_NE(layered.element(), nullptr);
  EXPECT_EQ(layered.element()->color, 5);
  EXPECT_EQ(layered.element()->gameObject().name(), "elem_1_1");
  EXPECT_EQ(layered.element()->ImgRenderer()->sortingOrder(), 15);

  const Cell& anchor = CellAt(1, 0);
  ASSERT_NE(anchor.lastElement.get(), nullptr);
  EXPECT_EQ(anchor.lastElement->color, 1000000);
  EXPECT_EQ(anchor.lastElement->gameObject().name(), "last_elem_1_0");
  EXPECT_EQ(anchor.lastElement->ImgRenderer()->sortingOrder(), 3);
  // The vase belongs to the upper of its two cells but is drawn half a cell lower, which centres
  // it between them.
  const engine::Vector3 at = anchor.lastElement->transform().localPosition();
  EXPECT_FLOAT_EQ(at.x, anchor.transform().localPosition().x);
  EXPECT_FLOAT_EQ(at.y, anchor.transform().localPosition().y - 0.39f);
  EXPECT_TRUE(CellAt(0, 0).isInVase) << "the vase covers the cell below its anchor";
  EXPECT_EQ(anchor.element()->color, 7);

  // Grass counts every cell of code 0 or more, then loses one for each grass laid.
  EXPECT_EQ(sim.logic()->totalNumBeGrass, 4 - 1);
}

// Code -1 is a hole and -2 a port. Neither has a piece to play with, and neither counts toward the
// grass total, so of three cells only the last is counted.
TEST_F(BoardTest, HolesAndPortsAreEmptyAndOnlyPortsKeepTheirPicture) {
  TestBoard b;
  b.rowsTopFirst = {{-1, -2, 1}};
  // The path holds just the point at column 2, row 0, the one cell of the three that is not empty.
  b.paths = std::vector<Path>{PathOf({{2, 0}})};
  Build(b);
  const Cell& hole = CellAt(0, 0);
  EXPECT_TRUE(hole.empty);
  EXPECT_FALSE(hole.isPort);
  EXPECT_TRUE(hole.Mask->activeSelf());
  EXPECT_FALSE(hole.bg->activeSelf());
  const Cell& port = CellAt(0, 1);
  EXPECT_TRUE(port.empty);
  EXPECT_TRUE(port.isPort);
  EXPECT_EQ(port.element(), nullptr);
  EXPECT_EQ(port.topElement.get(), nullptr);
  // The port's picture stays as an object under the container although the cell's piece is null,
  // so code that looks for a piece must ask the cell and not the container.
  EXPECT_EQ(ChildrenNamed(*board->container, "elem_0_1"), 1);
  EXPECT_EQ(sim.logic()->totalNumBeGrass, 1);
}

// Each cell's path direction points to the next cell and its previous direction back to the one
// before. The two ends lack one neighbour and borrow from the other: the tail takes the flow of
// the cell before it, and the head the previous direction of the cell after it.
TEST_F(BoardTest, FlowPathsLinkTheirCellsHeadToTail) {
  TestBoard b;
  b.rowsTopFirst = {{N, N}, {N, N}, {N, N}};
  b.paths = std::vector<Path>{PathOf({{0, 2}, {0, 1}, {0, 0}}), PathOf({{1, 0}, {1, 1}, {1, 2}})};
  Build(b);
  const Cell& head = CellAt(2, 0);
  const Cell& middle = CellAt(1, 0);
  const Cell& tail = CellAt(0, 0);
  EXPECT_TRUE(head.isHead);
  EXPECT_FALSE(head.isTail);
  EXPECT_TRUE(tail.isTail);
  EXPECT_EQ(head.NextCell.get(), &middle);
  EXPECT_EQ(middle.NextCell.get(), &tail);
  EXPECT_EQ(tail.PreCell.get(), &middle);
  EXPECT_EQ(middle.PreCell.get(), &head);
  EXPECT_EQ(head.pathDirection(), static_cast<int>(Direction::Down));
  EXPECT_EQ(tail.pathDirection(), static_cast<int>(Direction::Down)) << "the tail flows as the cell before";
  EXPECT_EQ(tail.previousDirection, static_cast<int>(Direction::Up));
  EXPECT_EQ(head.previousDirection, static_cast<int>(Direction::Up)) << "the head takes the next cell's";
  // The second path flows upward.
  EXPECT_EQ(CellAt(0, 1).pathDirection(), static_cast<int>(Direction::Up));
  EXPECT_EQ(CellAt(1, 1).previousDirection, static_cast<int>(Direction::Down));
  // Heads are collected in the order of the level's path list, which the two entries pin down.
  ASSERT_EQ(board->HeadCellCollect.size(), 2u);
  EXPECT_EQ(board->HeadCellCollect[0].get(), &head);
  EXPECT_EQ(board->HeadCellCollect[1].get(), &CellAt(0, 1));
}

// With a single cell there is no neighbour to borrow a direction from, so both directions fall
// back to down. Such a cell counts as a head but not as a tail, which matters to code that looks
// for the ends of paths.
TEST_F(BoardTest, AOneCellPathIsAHeadThatFlowsDown) {
  TestBoard b;
  b.rowsTopFirst = {{N, N}};
  b.paths = std::vector<Path>{PathOf({{0, 0}}), PathOf({{1, 0}})};
  Build(b);
  const Cell& cell = CellAt(0, 0);
  EXPECT_TRUE(cell.isHead);
  EXPECT_FALSE(cell.isTail);
  EXPECT_EQ(cell.pathDirection(), static_cast<int>(Direction::Down));
  EXPECT_EQ(cell.previousDirection, static_cast<int>(Direction::Down));
  EXPECT_EQ(cell.NextCell.get(), nullptr);
}

TEST_F(BoardTest, APathThatJumpsMakesAPortalEntryAndExitWithTheirEffects) {
  TestBoard b;
  b.rowsTopFirst = {{N, N}, {N, N}, {N, N}};
  // The path runs down column 0 and goes on at the top of column 1. From column 0, row 0 to column
  // 1, row 2 is no step between neighbours, and that gap makes the first cell the entry and the
  // second the exit. They are still linked like any other pair.
  b.paths = std::vector<Path>{PathOf({{0, 2}, {0, 1}, {0, 0}, {1, 2}, {1, 1}, {1, 0}})};
  Build(b);
  const Cell& entry = CellAt(0, 0);
  const Cell& exit = CellAt(2, 1);
  EXPECT_TRUE(entry.isPortalEnter);
  EXPECT_FALSE(entry.isPortalExit);
  EXPECT_TRUE(exit.isPortalExit);
  EXPECT_EQ(entry.NextCell.get(), &exit);
  EXPECT_EQ(exit.PreCell.get(), &entry);
  EXPECT_EQ(entry.pathDirection(), static_cast<int>(Direction::Down))
      << "an entry flows as the cell before it, not toward its exit";
  EXPECT_EQ(ChildrenNamed(entry.gameObject(), "DX_Portal"), 1);
  EXPECT_EQ(ChildrenNamed(exit.gameObject(), "DX_Portal"), 1);
  EXPECT_EQ(ChildrenNamed(CellAt(1, 0).gameObject(), "DX_Portal"), 0);
  int portals = 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) portals += CellAt(row, col).isPortalEnter + CellAt(row, col).isPortalExit;
  // Adds up both flags over the whole grid: one entry and one exit, so no ordinary step of the
  // path was taken for a jump.
  EXPECT_EQ(portals, 2);
}

// A count of 0 demands that the piece is absent; pieces that are not listed are not checked.
struct FrameCase {
  const char* name;
  int centre;
  std::map<std::string, int> pieces;  // frame piece name -> count under the container
};

class BoardFrame : public testing_support::BoardFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(BoardFrame, DrawsTheFramePiecesOfItsCells) {
  TestBoard b;
  b.rowsTopFirst = {{N, N, N}, {N, GetParam().centre, N}, {N, N, N}};
  Build(b);
  for (const auto& [name, count] : GetParam().pieces) {
    int found = 0;
    const engine::Transform& t = board->container->transform();
    for (int i = 0; i < t.childCount(); ++i) {
      const std::string& child = t.GetChild(i)->gameObject().name();
      // Compares the whole name, with or without the suffix of a copied object, because LU also
      // begins LU_N and a test of the start alone would mix outer with inner corners.
      found += child == name || child == name + "(Clone)";
    }
    EXPECT_EQ(found, count) << name;
  }
}

// Around a 3 x 3 board the outer corners and sides are drawn; a hole in the middle also gets the
// four inner corners, while a port is framed like a present cell.
const FrameCase kFrameCases[] = {
    {"HoleInTheMiddle", -1, {{"LU", 1}, {"RU", 1}, {"LD", 1}, {"RD", 1}, {"LU_N", 1}, {"RU_N", 1},
                             {"LD_N", 1}, {"RD_N", 1}, {"L_Line", 1}, {"U_Line", 1}}},
    {"PortInTheMiddle", -2, {{"LU", 1}, {"RU", 1}, {"LD", 1}, {"RD", 1}, {"LU_N", 0}, {"RU_N", 0},
                             {"LD_N", 0}, {"RD_N", 0}, {"L_Line", 1}, {"U_Line", 1}}},
};

INSTANTIATE_TEST_SUITE_P(Middles, BoardFrame, ::testing::ValuesIn(kFrameCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// The spawners sit at column 0 and column 1 of row 1, the top row. Two different indexes are used
// to show that both kinds get the marker, while a cell without a spawner gets none.
TEST_F(BoardTest, SpawnersGetTheirMarkerTurnedAlongTheFlow) {
  TestBoard b;
  b.rowsTopFirst = {{N, N}, {N, N}};
  Creater fly;
  fly.index = 2;
  fly.probability = 10;
  fly.p = {0, 1};
  Creater plain = fly;
  plain.index = 7;
  plain.p = {1, 1};
  b.spawners = {fly, plain};
  Build(b);
  const Cell& cell = CellAt(1, 0);
  ASSERT_EQ(ChildrenNamed(cell.gameObject(), "CreaterTip"), 1);
  // Takes the cell's last child as the marker, which holds only while the build adds nothing to
  // the cell after it. No turn is expected, since the flow runs downward here.
  const engine::Transform* marker = cell.transform().GetChild(cell.transform().childCount() - 1);
  EXPECT_NEAR(marker->localEulerAngles().z, 0.0f, 1e-3);
  EXPECT_EQ(ChildrenNamed(CellAt(1, 1).gameObject(), "CreaterTip"), 1);
  EXPECT_EQ(ChildrenNamed(CellAt(0, 0).gameObject(), "CreaterTip"), 0);
}

// The same level is built twice and only the jewel target differs, so the markers can come from
// nothing else. Without paths of its own the board flows down each column, which makes both cells
// of row 0 tails.
TEST_F(BoardTest, JewelExitsMarkEveryTailOnlyWhenJewelsAreATarget) {
  TestBoard b;
  b.rowsTopFirst = {{N, N}, {N, N}};
  LevelData level = TestLevel({b});
  Build(level);
  EXPECT_EQ(ChildrenNamed(CellAt(0, 0).gameObject(), "JewelTip"), 0);
  level.targetList[10] = 2;
  // Both lists get the target, so that they agree when the level is built again.
  level.targetListByCollect = level.targetList;
  Build(level);
  EXPECT_EQ(ChildrenNamed(CellAt(0, 0).gameObject(), "JewelTip"), 1);
  EXPECT_EQ(ChildrenNamed(CellAt(0, 1).gameObject(), "JewelTip"), 1);
  EXPECT_EQ(ChildrenNamed(CellAt(1, 0).gameObject(), "JewelTip"), 0);
}

// The belt closes on itself: the tail's next cell is the head and the head's previous cell is the
// tail, although both keep their head and tail marks.
TEST_F(BoardTest, BeltsLinkTheirCellsInALoopAndLayTheirPieces) {
  TestBoard b;
  b.rowsTopFirst = {{N, N}, {N, N}};
  // Clockwise: top-left, top-right, bottom-right, bottom-left, back to the top-left.
  b.belts = std::vector<Path>{PathOf({{0, 1}, {1, 1}, {1, 0}, {0, 0}})};
  Build(b);
  ASSERT_EQ(board->transporterCellDic.size(), 1u);
  const std::vector<engine::Handle<Cell>>& belt = board->transporterCellDic.at(0);
  ASSERT_EQ(belt.size(), 4u);
  const Cell* order[] = {&CellAt(1, 0), &CellAt(1, 1), &CellAt(0, 1), &CellAt(0, 0)};
  const Direction toward[] = {Direction::Right, Direction::Down, Direction::Left, Direction::Up};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(belt[k].get(), order[k]);
    EXPECT_EQ(order[k]->TransNextCell.get(), order[(k + 1) % 4]);
    // Adding 3 and taking the rest by 4 steps one back without going below zero: for k = 0 it
    // gives 3, the tail.
    EXPECT_EQ(order[k]->TransPreCell.get(), order[(k + 3) % 4]);
    EXPECT_EQ(order[k]->transPathDirection, static_cast<int>(toward[k]));
    // The stored previous direction is the one in which the cell before moves, not the way back to
    // it. The head moves right and the tail before it up, so the head holds Up here.
    EXPECT_EQ(order[k]->transPrePathDirection, static_cast<int>(toward[(k + 3) % 4]));
    ASSERT_NE(order[k]->bottomElement.get(), nullptr) << k;
    // The piece is chosen by comparing a cell's direction with that of the cell before. They
    // differ by a quarter turn at all four corners, so each gets the corner piece and none the
    // straight one.
    EXPECT_EQ(order[k]->bottomElement->color, 301) << "every cell of a square loop turns";
  }
  EXPECT_TRUE(order[0]->isTransHead);
  EXPECT_TRUE(order[3]->isTransTail);
  EXPECT_FALSE(order[1]->isTransHead || order[1]->isTransTail);
  // Right after Up: the corner mirrored on x.
  const engine::Vector3 scale = order[0]->bottomElement->transform().localScale();
  EXPECT_FLOAT_EQ(scale.x, -1.0f);
  EXPECT_FLOAT_EQ(scale.y, 1.0f);
  EXPECT_FLOAT_EQ(scale.z, 0.0f);
}

// A belt laid in a line closes too, so its ends turn straight back: the head moves right after the
// tail's left, and the tail left after right. No piece fits such a turn and the bottom layer stays
// null there, so code that reads it must check first.
TEST_F(BoardTest, StraightBeltCellsGetStraightPiecesAndTurnsBackGetNone) {
  TestBoard b;
  b.rowsTopFirst = {{N, N, N, N}};
  b.belts = std::vector<Path>{PathOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}})};
  Build(b);
  EXPECT_EQ(CellAt(0, 0).bottomElement.get(), nullptr) << "Right after Left has no piece";
  ASSERT_NE(CellAt(0, 1).bottomElement.get(), nullptr);
  EXPECT_EQ(CellAt(0, 1).bottomElement->color, 302);
  // A half turn may be read as 180 or -180 degrees; the absolute value accepts both.
  EXPECT_NEAR(std::abs(CellAt(0, 1).bottomElement->transform().localEulerAngles().z), 180.0f, 1e-3);
  EXPECT_EQ(CellAt(0, 2).bottomElement->color, 302);
  EXPECT_EQ(CellAt(0, 3).bottomElement.get(), nullptr) << "the tail turns back";
}

// The path's first cell becomes the fish and its last the cat, whatever the level put there: here
// the pieces 1 and 4 are replaced. The cells between keep their pieces and get a path piece
// underneath.
TEST_F(BoardTest, CatPathsTurnTheirEndsIntoFishAndCatAndLayPathPieces) {
  TestBoard b;
  b.rowsTopFirst = {{1, 2, 3, 4}};
  b.catPaths = std::vector<Path>{PathOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}})};
  Build(b);
  const Element* fish = CellAt(0, 0).element();
  const Element* cat = CellAt(0, 3).element();
  ASSERT_NE(fish, nullptr);
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(fish->type(), 25);
  EXPECT_EQ(fish->color, 25);
  EXPECT_EQ(cat->type(), 24);
  EXPECT_EQ(cat->color, 24);
  EXPECT_TRUE(CellAt(0, 0).isCatHead);
  EXPECT_TRUE(CellAt(0, 3).isCatTail);
  ASSERT_EQ(board->FishCellDic.count(0), 1u);
  // Despite its name the dictionary holds the fish's piece, not its cell. Its key, like that of
  // the cat's cells, is the index of the path.
  EXPECT_EQ(board->FishCellDic.at(0).get(), fish);
  ASSERT_EQ(board->catCellDic.at(0).size(), 4u);
  EXPECT_EQ(CellAt(0, 1).CatNextCell.get(), &CellAt(0, 2));
  EXPECT_EQ(CellAt(0, 1).CatPreCell.get(), &CellAt(0, 0));
  EXPECT_EQ(CellAt(0, 1).bottomElement->color, 304);
  EXPECT_EQ(CellAt(0, 2).bottomElement->color, 304);
  EXPECT_EQ(CellAt(0, 3).bottomElement.get(), nullptr) << "the cat's own cell";
}

TEST_F(BoardTest, AnEmptyAreaListIsLoggedAndNothingIsBuilt) {
  TestBoard b;
  b.rowsTopFirst = {{1, 2}};
  Build(b);
  GameLogic& logic = *sim.logic();
  // A normal build comes first so that the logic and its level data exist; the areas are then
  // cleared in that live data, which the second board reads.
  logic.levelData.boardData[0].areaList.clear();
  engine::GameObject& other = engine::GameObject::Create("Other");
  engine::GameObject& box = engine::GameObject::Create("box", &other.transform());
  Board& fresh = other.AddComponent<Board>();
  // The container is set by hand before the call, since the tap highlight is put into it even when
  // the build stops early.
  fresh.container = &box;
  fresh.Create(0);
  EXPECT_TRUE(log.Contains("没有区域信息！"));
  EXPECT_TRUE(fresh.cells.empty());
  EXPECT_EQ(box.transform().childCount(), 1) << "only the tap highlight";
}

// The call sets the count and does not add to it: -1 after 2 gives 0, as a value below zero is
// raised to zero. The running hint survives a count of 2 and ends when the count reaches 0.
TEST_F(BoardTest, EveryChangeOfTheMovingCountTurnsInputOffAndRestartsTheIdleTimers) {
  TestBoard b;
  b.rowsTopFirst = {{1, 2}};
  Build(b);
  auto& recorder = engine::GameObject::Create("rec").AddComponent<CanPlayRecorder>();
  MessageDispatcher::Instance().RegisterMessageHandler(MessageDispatcherType::PlayerCanPlay,
                                                       MessageHandler(&recorder, &CanPlayRecorder::OnMessage));
  GameLogic& logic = *sim.logic();
  // All timers start above zero, so that the sum of 0 below shows they were reset.
  logic.currentCD = logic.currentClickCD = logic.currentTipWaitCD = logic.currentCheckDieCD = 3.0f;
  logic.StepFinish = 20.0f;
  logic.isTiping = true;
  board->SetmovingCount(2);
  EXPECT_EQ(board->movingCount(), 2);
  EXPECT_FLOAT_EQ(logic.currentCD + logic.currentClickCD + logic.currentTipWaitCD + logic.currentCheckDieCD, 0.0f);
  EXPECT_FLOAT_EQ(logic.StepFinish, 0.0f);
  EXPECT_TRUE(logic.isTiping);
  board->SetmovingCount(-1);
  EXPECT_EQ(board->movingCount(), 0);
  EXPECT_FALSE(logic.isTiping);
  board->SetmovingCount(0);
  // One message for each of the three calls, and each turns input off, even the last one that
  // leaves the count at 0. Reaching zero alone does not hand control back.
  EXPECT_EQ(recorder.seen, (std::vector<bool>{false, false, false}));
}

// Code of every piece on the board, plain colours counted as one kind.
std::map<int, int> PieceKinds(const Board& board, int* plain) {
  // The plain count is written through the pointer and starts from zero on each call, so the
  // pointer must not be null and a variable can be used again.
  std::map<int, int> kinds;
  *plain = 0;
  for (int row = 0; row < board.MaxRow; ++row) {
    for (int col = 0; col < board.MaxCol; ++col) {
      const Element* e = board.CellAt(row, col)->element();
      if (e == nullptr) continue;
      if (IsPlain(e->color)) {
        ++*plain;
      } else {
        ++kinds[e->color];
      }
    }
  }
  return kinds;
}

// Special pieces and covered ones are spread among random plain pieces, and there is no cell
// without a piece, so the loops below may use each piece without a null check.
TEST_F(BoardTest, RefreshBoardRecoloursOnlyFreePlainPiecesAndLeavesNoMatch) {
  TestBoard b;
  b.rowsTopFirst = {{0, 0, 0, 0, 0, 0},
                    {0, 22, 0, 21, 0, 52},
                    {0, 0, 10001, 0, 20002, 0},
                    {81, 0, 0, 31, 0, 12},
                    {0, 0, 0, 0, 0, 0}};
  Build(b, 7);
  // The addresses are kept to show that a reshuffle recolours the pieces where they are and
  // neither swaps nor replaces them.
  std::vector<Element*> before;
  for (int row = 0; row < board->MaxRow; ++row)
    for (int col = 0; col < board->MaxCol; ++col) before.push_back(CellAt(row, col).element());
  const Element* bramble = CellAt(2, 2).element();
  // Read after the build instead of taken from the codes, because the build itself may recolour a
  // plain piece to avoid a ready match.
  const int brambleColour = bramble->color;
  const Element* honey = CellAt(2, 4).element();
  const int honeyColour = honey->color;
  int plainBefore = 0;
  const std::map<int, int> kindsBefore = PieceKinds(*board, &plainBefore);

  const auto colours = [&] {
    std::vector<int> out;
    for (int row = 0; row < board->MaxRow; ++row)
      for (int col = 0; col < board->MaxCol; ++col) out.push_back(CellAt(row, col).element()->color);
    return out;
  };
  int recoloured = 0;
  for (uint32_t round = 0; round < 5; ++round) {
    const std::vector<int> last = colours();
    board->RefreshBoard();
    // Counts the rounds that changed something. A single random round could bring back the same
    // colours, so only the total over five is checked at the end.
    recoloured += colours() != last;
    int plainAfter = 0;
    // Equal counts for each special code, together with the equal plain count, show that no piece
    // turned from one kind into the other.
    EXPECT_EQ(PieceKinds(*board, &plainAfter), kindsBefore);
    EXPECT_EQ(plainAfter, plainBefore);
    std::size_t i = 0;
    for (int row = 0; row < board->MaxRow; ++row)
      for (int col = 0; col < board->MaxCol; ++col) EXPECT_EQ(CellAt(row, col).element(), before[i++]);
    EXPECT_EQ(bramble->color, brambleColour) << "covered pieces keep their colour";
    EXPECT_EQ(honey->color, honeyColour);
    EXPECT_EQ(CellAt(1, 0).element()->color, 81) << "a pearl stays a pearl";
    EXPECT_EQ(CellAt(1, 5).element()->color, 12) << "a rocket from the file stays a rocket";
    EXPECT_TRUE(ReadyMatches(*board).empty());
    for (int row = 0; row < board->MaxRow; ++row) {
      for (int col = 0; col < board->MaxCol; ++col) {
        const Element* e = CellAt(row, col).element();
        // New colours must come from the level's own list, or a reshuffle could bring in a colour
        // the level does not use.
        if (IsPlain(e->color)) EXPECT_TRUE(std::count(board->colorList.begin(), board->colorList.end(), e->color));
      }
    }
  }
  EXPECT_GT(recoloured, 0);
}

// The window starts as the first area, columns 0 and 1, so columns 2 and 3 must come through all
// reshuffles unchanged.
TEST_F(BoardTest, OnlyTheWindowIsRefreshed) {
  TestBoard b;
  b.rowsTopFirst = {{1, 2, 3, 4}, {3, 4, 1, 2}};
  b.areas = std::vector<Area>{AreaOf(0, 1, 1, 0), AreaOf(2, 1, 3, 0)};
  Build(b, 3);
  const std::vector<int> outside = {CellAt(0, 2).element()->color, CellAt(0, 3).element()->color,
                                    CellAt(1, 2).element()->color, CellAt(1, 3).element()->color};
  const auto inside = [&] {
    return std::vector<int>{CellAt(0, 0).element()->color, CellAt(0, 1).element()->color,
                            CellAt(1, 0).element()->color, CellAt(1, 1).element()->color};
  };
  const std::vector<int> first = inside();
  bool changed = false;
  // Just four pieces are recoloured, so one round may well repeat the old picture; twenty rounds
  // with a fixed seed give it room to change.
  for (int i = 0; i < 20; ++i) {
    board->RefreshBoard();
    changed = changed || inside() != first;
  }
  EXPECT_TRUE(changed);
  EXPECT_EQ((std::vector<int>{CellAt(0, 2).element()->color, CellAt(0, 3).element()->color,
                              CellAt(1, 2).element()->color, CellAt(1, 3).element()->color}),
            outside);
}

// The choice is random, but only one cell qualifies: two pieces are covered and 31 is no plain
// piece, which leaves the plain 1 at row 0, column 0. So the test can name the cell.
TEST_F(BoardTest, ACustomBombGoesOnAFreePlainPieceAndIsDroppedIn) {
  TestBoard b;
  b.rowsTopFirst = {{10001, 31}, {1, 20002}};
  Build(b);
  board->RandomOneCellToCreateCustomElement(13);
  const Element* bomb = CellAt(0, 0).element();
  EXPECT_EQ(bomb->type(), 13);
  // The piece stays the same cell's piece but loses its colour, so it can no longer be taken for a
  // plain one.
  EXPECT_EQ(bomb->color, -1);
  // A reference, not a copy: it shows messages posted later, which is why the size is stored
  // before the second call.
  const auto& posted = RenderManager::Instance()->renderMessageList;
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back().type, RenderMessageType::CreateOneElementByDrop);

  // No free plain piece left: nothing happens.
  const std::size_t messages = posted.size();
  // The first bomb took the only free plain piece. With no candidate the call must return without
  // changing a piece or posting a message.
  board->RandomOneCellToCreateCustomElement(14);
  EXPECT_EQ(CellAt(0, 0).element()->type(), 13);
  EXPECT_EQ(CellAt(1, 0).element()->type(), 1);
  EXPECT_EQ(posted.size(), messages);
}

// Takes the level number as its parameter, so a failure names the level it belongs to.
class ShippedLevelBuild : public testing_support::BoardFixture,
                          public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelBuild, HoldsNoReadyMatchForAHundredSeeds) {
  const int n = GetParam();
  // The file is read once and its text built a hundred times, so only the seed differs between
  // rounds.
  const std::string text = testing_levels::ReadBytes(testing_levels::ShippedLevelPath(n));
  for (uint32_t seed = 0; seed < 100; ++seed) {
    // The build returns a value only on failure; the test then stops, as the boards could not be
    // judged.
    ASSERT_FALSE(sim.Build(text, "Level_" + std::to_string(n), seed, 0).has_value());
    // A level may hold several boards, and the index that gives null marks the end.
    for (int m = 0; sim.board(m) != nullptr; ++m) {
      const std::vector<std::string> matches = ReadyMatches(*sim.board(m));
      // The text after the check is evaluated only when it fails, so the first entry is never
      // asked of an empty list.
      EXPECT_TRUE(matches.empty()) << "seed " << seed << " board " << m << ": " << matches.front();
    }
  }
}

// The list of levels is taken from the shipped files' numbers, so a level added there is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevelBuild,
                         ::testing::ValuesIn(testing_levels::ShippedLevelNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace game
