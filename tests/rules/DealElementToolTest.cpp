// The bombs' blasts as the removal lists they post, and the hit on one cell.
#include "rules/DealElementTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/messages/ColorBombExplode.h"
#include "board/messages/ProcessDoubleClick.h"
#include "board/messages/RemoveElementListMessage.h"
#include "board/messages/SingleBeeExplod.h"
#include "core/types/DropType.h"
#include "core/events/LogicMessageEvent.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "tools/boardsim/BoardSimulator.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
#include "support/BoardFixture.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"
#include "support/HandSteppedLoop.h"
#include "support/PieceBoard.h"
#include "support/PieceRows.h"
#include "support/ScopedTuning.h"

namespace game {
namespace {

using testing_support::PieceBoard;
using RC = std::pair<int, int>;

// Counts the bus's PlayerCanPlay messages, in order.
class InputListener : public engine::Component {
 public:
  // Runs after the component has been created, since the handler is bound to this instance. The
  // listener must stay alive while messages go out.
  void Listen() {
    MessageDispatcher::Instance().RegisterMessageHandler(
        MessageDispatcherType::PlayerCanPlay, MessageHandler(this, &InputListener::OnMessage));
  }
  // The payload must hold exactly a bool; any_cast throws std::bad_any_cast for another type,
  // which fails the test instead of recording a wrong value.
  void OnMessage(MessageDispatcherType, const std::any& arg) {
    seen.push_back(std::any_cast<bool>(arg));
  }
  // The values in arrival order, so back() is the latest state of the input and a count of true
  // tells whether it was given back too early.
  std::vector<bool> seen;
};

// The removal lists a blast posts stay in the queue for the test to read; the game-scene items
// run on 0.125 s frames.
class DealElementToolTest : public testing_support::EngineFixture {
 protected:
  // Fixes the tuning values the expected numbers rest on. With a fly speed of 1.0 a bee needs 0.78
  // s per cell in the tests below, and 0.05 s is the spacing that a combined colour bomb writes
  // into its list.
  DealElementToolTest() {
    tuning->AreaBombNum = 5;
    tuning->BeeBoomFlySpeed = 1.0f;
    tuning->DropdelayTime = 0.05f;
  }

  // Runs the queued game-scene items n times. An item sees its clock at 0 on its first run, so
  // after n runs the last compared value is (n - 1) x 0.125 s. A wait ends on the first run whose
  // clock is past the limit, not equal to it.
  void Frames(int n) { queue.Frames(n); }
  // Hands over the lists waiting in the queue. They are not carried out, so pieces named in them
  // keep their busy marks until a test clears these by hand.
  std::vector<RemoveElementListMessage> TakeLists() { return queue.TakeLists(); }
  static std::vector<RC> CellsOf(const RemoveElementListMessage& m) {
    return testing_support::HandSteppedLoop::CellsOf(m);
  }

  // Puts the same code on the whole grid, replacing the pieces of an earlier case. Cell state set
  // directly by a test, such as grass or a cover, has to be undone separately.
  void Fill(int code) {
    for (int r = 0; r < b.board->MaxRow; ++r) {
      for (int c = 0; c < b.board->MaxCol; ++c) b.Place(code, r, c);
    }
  }

  // Five rows and nine columns, with row 0 at the bottom, so "above" means a higher row number.
  PieceBoard b{5, 9};
  // Declared after b because its initialiser reads b.loop; members are built in declaration order,
  // and the queue is destroyed before the board it refers to.
  testing_support::HandSteppedLoop queue{*b.loop};
  testing_support::ScopedTuning tuning;
};

// ---- Rockets --------------------------------------------------------------------------------

struct RocketCase {
  const char* name;
  // Chooses both the placed code and the call: 11 with RemoveRow, or 12 with RemoveCol.
  bool horizontal;
  RC bomb;
  std::vector<RC> shells;
  // The cells in list order. The order matters, because the test compares the whole sequence and
  // not just the set of cells.
  std::vector<RC> expected;
};

// The blast takes its own cell, then one cell on each side per distance, lower index first. A
// shell is itself hit and ends its side while the other side goes on: with a shell at (2,2) the
// list runs 4, 3, 5, 2, 6 and then just 7, 8.
TEST_F(DealElementToolTest, RocketsHitOutwardBothSidesInTurnAndStopAfterAShell) {
  const RocketCase cases[] = {
      {"horizontal, open row", true, {2, 4}, {},
       {{2, 4}, {2, 3}, {2, 5}, {2, 2}, {2, 6}, {2, 1}, {2, 7}, {2, 0}, {2, 8}}},
      {"horizontal, shell two to the left", true, {2, 4}, {{2, 2}},
       {{2, 4}, {2, 3}, {2, 5}, {2, 2}, {2, 6}, {2, 7}, {2, 8}}},
      {"horizontal, shells on both sides", true, {2, 4}, {{2, 3}, {2, 6}},
       {{2, 4}, {2, 3}, {2, 5}, {2, 6}}},
      {"vertical: below before above", false, {2, 4}, {},
       {{2, 4}, {1, 4}, {3, 4}, {0, 4}, {4, 4}}},
      {"vertical, shell right above", false, {1, 4}, {{2, 4}},
       {{1, 4}, {0, 4}, {2, 4}}},
  };
  for (const RocketCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(1);
    b.Place(c.horizontal ? 11 : 12, c.bomb.first, c.bomb.second);
    for (const RC& s : c.shells) b.Place(21, s.first, s.second);
    // Drops the render messages caused by placing the pieces, so that the kinds read at the end of
    // the case come from the blast alone.
    b.TakeRender();
    if (c.horizontal) {
      // The last argument comes back as the list's removeFromType. The row call passes 15 and the
      // column call -1, so both a given and an absent source are checked.
      DealElementTool::RemoveRow(*b.board, c.bomb.first, c.bomb.second, false, 15);
    } else {
      DealElementTool::RemoveCol(*b.board, c.bomb.first, c.bomb.second, false, -1);
    }
    const auto lists = TakeLists();
    // An ASSERT and not an EXPECT, because lists[0] is read next and would be out of bounds on an
    // empty vector.
    ASSERT_EQ(lists.size(), 1u);
    const RemoveElementListMessage& m = lists[0];
    EXPECT_EQ(CellsOf(m), c.expected);
    EXPECT_FLOAT_EQ(m.delayTime, 0.02f);
    EXPECT_FLOAT_EQ(m.delayStartTime, 0.24f);
    EXPECT_EQ(m.removeFromType, c.horizontal ? 15 : -1);
    EXPECT_FALSE(m.action);
    // The entries carry the bomb's description with them. Its bombColOrRow is the row for code 11
    // and the column for code 12: a bomb at (2,4) gives 2 for the horizontal rocket and 4 for the
    // vertical one.
    for (const ElementRemoveInfo& e : m.list) {
      EXPECT_FALSE(e.force);
      EXPECT_TRUE(e.showAnim);
      EXPECT_FLOAT_EQ(e.delay, 0.1f);
      ASSERT_TRUE(e.bombInfo);
      EXPECT_EQ(e.bombInfo->type, c.horizontal ? 11 : 12);
      EXPECT_EQ(e.bombInfo->bombColOrRow, c.horizontal ? c.bomb.first : c.bomb.second);
    }
    // A reached shell is marked as soon as the list is posted, before anything has handled the
    // list.
    for (const RC& s : c.shells) {
      const Cell& shell = b.cell(s.first, s.second);
      const bool reached = std::find(c.expected.begin(), c.expected.end(), s) != c.expected.end();
      EXPECT_EQ(shell.element()->isReadyToRemove, reached);
    }
    const auto kinds = b.TakeRenderKinds();
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0], c.horizontal ? RenderMessageType::HBombExplode
                                     : RenderMessageType::VBombExplode);
    // The rocket itself is held busy until its own entry comes.
    EXPECT_TRUE(b.cell(c.bomb.first, c.bomb.second).element()->moving());
    // The list was taken and not carried out, so the entry that would release the rocket does not
    // come. The mark is cleared here before the next case replaces the piece.
    b.cell(c.bomb.first, c.bomb.second).element()->SetMoving(false);
  }
}

// No rocket is placed: RemoveRow works from the coordinates, whatever piece stands there. In the
// window of rows 1 to 3 and columns 2 to 5 the left side ends after column 2, while the right side
// goes on to column 5.
TEST_F(DealElementToolTest, RocketStaysInsideTheCurrentArea) {
  Fill(2);
  b.SetWindow(1, 3, 2, 5);
  DealElementTool::RemoveRow(*b.board, 2, 3, false, -1);
  const auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(CellsOf(lists[0]), (std::vector<RC>{{2, 3}, {2, 2}, {2, 4}, {2, 5}}));
}

// Grass is carried along the blast's path, separately on each side. Entries 5, 7 and 9 are (2,6),
// (2,7) and (2,8), so these are flagged, while the left side, which meets no grass, stays false.
// With honey over the rocket's cell even the grassy cell's own entry is false.
TEST_F(DealElementToolTest, RocketSpreadsGrassOutwardFromTheFirstGrassUnlessItsCellIsCovered) {
  struct Case {
    const char* name;
    int cover;  // code laid over the rocket's cell, 0 none
    std::vector<bool> grass;  // per entry, in the list's order
  };
  // Row 2, rocket at column 4, grass at column 6: the right side turns grassy from there.
  const Case cases[] = {
      {"plain cell", 0, {false, false, false, false, true, false, true, false, true}},
      {"under honey", 20000, {false, false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(3);
    b.cell(2, 6).isHavaGrass = true;
    b.Place(11, 2, 4);
    // The cover is laid after the rocket, since it goes on top of the piece that already stands in
    // the cell.
    if (c.cover != 0) b.Place(c.cover, 2, 4);
    DealElementTool::RemoveRow(*b.board, 2, 4, false, -1);
    const auto lists = TakeLists();
    ASSERT_EQ(lists.size(), 1u);
    std::vector<bool> grass;
    for (const ElementRemoveInfo& e : lists[0].list) grass.push_back(e.grassFlag);
    EXPECT_EQ(grass, c.grass);
    // Grass and cover belong to the cell and were set by hand, so they are taken away by hand
    // before the next case.
    b.cell(2, 6).isHavaGrass = false;
    b.cell(2, 4).topElement = nullptr;
  }
}

// ---- Area bombs -----------------------------------------------------------------------------

TEST_F(DealElementToolTest, AreaBombAtTheAreasCornerTakesItsSquareInsideTheAreaColumnByColumn) {
  Fill(4);
  // The area covers rows 0 to 3 and columns 0 to 6, which makes (3, 0) its top left corner and
  // cuts the 5 x 5 square on two sides.
  b.SetWindow(0, 3, 0, 6);
  b.TakeRender();
  DealElementTool::RemoveArea(*b.board, 3, 0, 5, true);
  const auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 1u);
  // Columns -2..2, each from row 5 down to row 1; only rows 1..3 and columns 0..2 are inside.
  EXPECT_EQ(CellsOf(lists[0]), (std::vector<RC>{{3, 0}, {2, 0}, {1, 0}, {3, 1}, {2, 1}, {1, 1},
                                                {3, 2}, {2, 2}, {1, 2}}));
  for (const ElementRemoveInfo& e : lists[0].list) {
    EXPECT_TRUE(e.grassFlag);  // every cell carries the caller's flag
    ASSERT_TRUE(e.bombInfo);
    EXPECT_EQ(e.bombInfo->type, 13);
    // The corners describe the full square as (row, column) and are not clipped like the list: row
    // 3 + 2 = 5 and column 0 - 2 = -2 at the upper left, row 3 - 2 = 1 and column 0 + 2 = 2 at the
    // lower right.
    EXPECT_EQ(e.bombInfo->posLeftUP, engine::Vector2(5, -2));
    EXPECT_EQ(e.bombInfo->posRightDown, engine::Vector2(1, 2));
  }
  EXPECT_EQ(b.TakeRenderKinds(),
            std::vector<RenderMessageType>{RenderMessageType::AreaBombExplode});
}

// With side 7 nothing is posted at once, unlike the side 5 call above, and the centre is held busy
// during the wait. When the wait ends the cell must still hold that piece; if it has gone, no list
// is posted at all.
TEST_F(DealElementToolTest, TwoAreaBombsWaitAMomentAndGoOnlyWhileTheCentrePieceStays) {
  for (const bool centreGoes : {false, true}) {
    SCOPED_TRACE(centreGoes ? "centre gone" : "centre stays");
    Fill(4);
    Element* centre = b.cell(2, 4).element();
    DealElementTool::RemoveArea(*b.board, 2, 4, 7, false);
    EXPECT_TRUE(centre->moving());
    EXPECT_TRUE(TakeLists().empty());
    // 0.05 s: the clock passes it on the second run.
    Frames(1);
    EXPECT_TRUE(TakeLists().empty());
    if (centreGoes) b.cell(2, 4).Setelement(nullptr);
    Frames(1);
    const auto lists = TakeLists();
    if (centreGoes) {
      EXPECT_TRUE(lists.empty());
      // The piece is no longer in the cell, so the test clears its busy mark through the pointer
      // kept from before. Without that the moving count below could not be relied on to reach
      // zero.
      centre->SetMoving(false);
    } else {
      ASSERT_EQ(lists.size(), 1u);
      EXPECT_EQ(lists[0].list.size(), 5u * 7u);  // rows 0..4 of columns 1..7
      EXPECT_FALSE(centre->moving());
    }
    EXPECT_EQ(b.board->movingCount(), 0);
  }
}

// ---- Two colour bombs and two fly bombs -----------------------------------------------------

TEST_F(DealElementToolTest, TwoColourBombsTakeTheCentreAfterASecondThenOneRingPer0_07s) {
  Fill(5);
  Element* centre = b.cell(2, 4).element();
  DealElementTool::RemoveAll(*b.board, 2, 4, false);
  EXPECT_TRUE(centre->moving());
  EXPECT_EQ(centre->transform().localScale(), engine::Vector3::zero());
  Frames(9);  // the clock is compared at 0, 0.125, ... 1.0: not yet past 1.0
  EXPECT_TRUE(TakeLists().empty());
  Frames(1);
  auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(CellsOf(lists[0]), (std::vector<RC>{{2, 4}}));
  EXPECT_FALSE(centre->moving());
  ASSERT_TRUE(lists[0].list[0].bombInfo);
  // The corners in the entry span the whole 5 x 9 board, from the top left (4, 0) to the bottom
  // right (0, 8), although this list holds one cell.
  EXPECT_EQ(lists[0].list[0].bombInfo->posLeftUP, engine::Vector2(4, 0));
  EXPECT_EQ(lists[0].list[0].bombInfo->posRightDown, engine::Vector2(0, 8));
  // With 0.125 s frames every frame passes the next 0.07 step: rings 1, 2, ... a frame apart.
  Frames(1);
  EXPECT_TRUE(TakeLists().empty());  // the ring item's first run: its clock is still 0
  std::vector<std::size_t> sizes;
  // Fourteen runs for twelve expected lists, so that a list posted after the last ring would be
  // noticed too.
  for (int i = 0; i < 14; ++i) {
    Frames(1);
    for (const auto& m : TakeLists()) sizes.push_back(m.list.size());
  }
  // Rings 3 and 4 are the columns left and right (the rows end at the board); 5 to 12 are empty.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{8, 16, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The cross is taken in the order above, below, right, left, centre. From (4, 4) the cell above is
// off the grid and the left one is outside the window, which leaves (3, 4), (4, 5) and the centre,
// the one entry that is forced.
TEST_F(DealElementToolTest, TwoFlyBombsHitTheCrossInsideTheAreaAndForceTheCentre) {
  Fill(1);
  b.SetWindow(0, 4, 4, 8);
  DealElementTool::FlyRemove(*b.board, 4, 4, true);
  const auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(CellsOf(lists[0]), (std::vector<RC>{{3, 4}, {4, 5}, {4, 4}}));
  const auto& list = lists[0].list;
  EXPECT_FALSE(list[0].force);
  EXPECT_TRUE(list.back().force);
  for (const auto& e : list) {
    EXPECT_FLOAT_EQ(e.delay, 0.2f);
    EXPECT_TRUE(e.grassFlag);
  }
}

// ---- Fly bombs ------------------------------------------------------------------------------

class BeeTargetTest : public DealElementToolTest {
 protected:
  // Weights by piece code. They are ten times the code, so the painted digits can be read as
  // weights.
  BeeTargetTest() { b.logic->WeightDic = {{1, 10}, {2, 20}, {3, 30}, {4, 40}}; }
  // Returns the targets in the order the tool gives them. The call also marks the chosen cells, so
  // a second call on the same board does not start from the same state.
  std::vector<RC> Targets(int row, int col, int num) {
    std::vector<RC> cells;
    for (Cell* cell : DealElementTool::GetFlyRemoveTarget(*b.board, row, col, num, false)) {
      cells.emplace_back(cell->row, cell->col);
    }
    return cells;
  }
};

// The rows are painted top first, so row 0 reads 3121. The 3 under the bomb would weigh 30 and be
// the second best, but the bomb's own cell is no candidate.
TEST_F(BeeTargetTest, BeesChooseTheHeaviestFreeCellsAndMarkThem) {
  b.SetWindow(0, 1, 0, 3);
  testing_support::PaintRows(b, {"1422",
                                "3121"});
  // Scanned from the bottom row up, each row right to left; the bomb's own cell (0, 0) is left
  // out. The 40 and the first-scanned of the three 20s are kept.
  EXPECT_EQ(Targets(0, 0, 2), (std::vector<RC>{{0, 2}, {1, 1}}));
  // The mark is what reserves a cell. It stands on the final choice alone; a cell that was pushed
  // out during the scan stays free for another bomb.
  EXPECT_TRUE(b.cell(0, 2).isBeeFlyToThis);
  EXPECT_TRUE(b.cell(1, 1).isBeeFlyToThis);
  EXPECT_FALSE(b.cell(0, 3).isBeeFlyToThis);  // chosen, then pushed out
  EXPECT_FALSE(b.cell(1, 3).isBeeFlyToThis);
  // A second fly bomb leaves the chosen cells to the first.
  EXPECT_EQ(Targets(0, 0, 1), (std::vector<RC>{{1, 3}}));
}

TEST_F(BeeTargetTest, EqualWeightsKeepTheEarlierScannedCell) {
  b.SetWindow(0, 0, 0, 3);
  testing_support::PaintRows(b, {"2221"});
  // (0,3) weighs 10, then (0,2) and (0,1) weigh 20: the second 20 does not beat the first.
  EXPECT_EQ(Targets(0, 0, 1), (std::vector<RC>{{0, 2}}));
}

// A full choice of 20 lets a later cell in when it is heavier than the lightest one held. The
// three 20s push out three of the 10s, and among equal weights the earliest chosen leaves first:
// (0, 8), (0, 7) and (0, 6). The 5s that follow change nothing.
TEST_F(BeeTargetTest, HeavierCellsPushOutTheLightestInTheOrderTheyWereChosen) {
  // 5 x 9, the bomb in the top right corner. The first 20 cells scanned (rows 0 and 1, then
  // (2,8) and (2,7)) weigh 10; the next three weigh 20; the rest 5.
  b.logic->WeightDic = {{1, 10}, {2, 20}, {3, 5}};
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 9; ++c) b.Place(r < 2 || (r == 2 && c >= 7) ? 1 : 3, r, c);
  }
  for (int c : {6, 5, 4}) b.Place(2, 2, c);
  std::vector<RC> chosen = Targets(4, 8, 20);
  // Sorted because this test is about which cells are chosen and not about their order. The
  // expected cells are built in row and column order: 15 from rows 0 and 1 and five from row 2, 20
  // in total.
  std::sort(chosen.begin(), chosen.end());
  std::vector<RC> expected;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 9; ++c) {
      if (!(r == 0 && c >= 6)) expected.emplace_back(r, c);  // the first three chosen go first
    }
  }
  for (int c : {4, 5, 6, 7, 8}) expected.emplace_back(2, c);
  EXPECT_EQ(chosen, expected);
}

TEST_F(BeeTargetTest, NoBeeChoosesNothingAndFewerCellsThanBeesGiveOneEach) {
  b.SetWindow(0, 0, 0, 3);
  testing_support::PaintRows(b, {"12.3"});
  b.cell(0, 2).empty = true;
  // Zero and negative counts must also leave no marks behind, or the last call would not find both
  // free cells.
  EXPECT_TRUE(Targets(0, 0, 0).empty());
  EXPECT_TRUE(Targets(0, 0, -1).empty());
  // Five bees for two usable cells: (0, 2) is empty and (0, 0) is the bomb's own, so the result is
  // shorter than the number asked for and no cell appears twice.
  EXPECT_EQ(Targets(0, 0, 5), (std::vector<RC>{{0, 3}, {0, 1}}));
}

// The bomb's own cell goes at once, while a target is struck when its bee arrives. The flight time
// is the distance times 0.78 s, so the bees strike after 1.56 s and 3.9 s, each with its own list.
TEST_F(DealElementToolTest, FlyBombSendsOneBusyBeePerTargetThatStrikesOnArrival) {
  b.logic->WeightDic = {{1, 10}, {2, 20}};
  b.SetWindow(0, 0, 0, 8);
  for (int c = 0; c < 9; ++c) b.Place(1, 0, c);
  b.Place(2, 0, 2);  // two cells from the bomb
  b.Place(2, 0, 5);  // five cells away
  Element* bomb = b.Place(10, 0, 0);
  b.TakeRender();
  DealElementTool::FlyRemoveOneTarger(*b.board, 0, 0, 2, -1, false);
  EXPECT_EQ(bomb->transform().localScale(), engine::Vector3::zero());
  auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(CellsOf(lists[0]), (std::vector<RC>{{0, 0}}));
  // Forced, because an unforced hit on a bomb that has not gone off would set it off instead of
  // removing it.
  EXPECT_TRUE(lists[0].list[0].force);
  EXPECT_EQ(b.board->movingCount(), 3);  // the bomb and two bees

  std::vector<float> flights;
  for (const RenderMessageEvent& m : b.TakeRender()) {
    // Nothing else may be among the messages, since the payload cast on the next line fits this
    // kind alone.
    ASSERT_EQ(m.type, RenderMessageType::SingleBeeExplod);
    flights.push_back(std::any_cast<std::shared_ptr<SingleBeeExplod>>(m.message)->flyTime);
  }
  ASSERT_EQ(flights.size(), 2u);
  // (0,8) and (0,7) are chosen first; (0,5) and (0,2) then push them out, each in its place.
  EXPECT_NEAR(flights[0], 2 * 0.78f, 1e-4f);
  EXPECT_NEAR(flights[1], 5 * 0.78f, 1e-4f);

  Frames(13);  // compared at 0 .. 1.5: not yet past 1.56
  EXPECT_TRUE(TakeLists().empty());
  Frames(1);
  lists = TakeLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(CellsOf(lists[0]), (std::vector<RC>{{0, 2}}));
  EXPECT_FALSE(lists[0].list[0].showAnim);
  EXPECT_EQ(b.TakeRenderKinds(), std::vector<RenderMessageType>{RenderMessageType::BeeHitOne});
  // One bee has landed and given back its busy mark; the bomb and the second bee still hold
  // theirs.
  EXPECT_EQ(b.board->movingCount(), 2);
  Frames(18);  // compared at 1.625 .. 3.75: not yet past 3.9
  EXPECT_TRUE(TakeLists().empty());
  Frames(1);
  EXPECT_EQ(CellsOf(TakeLists().at(0)), (std::vector<RC>{{0, 5}}));
  // The bomb's own removal was taken from the queue and not carried out, so its mark is cleared by
  // hand. The final count then shows that both bees released theirs.
  bomb->SetMoving(false);
  EXPECT_EQ(b.board->movingCount(), 0);
}

// The carried kind, 12, takes effect at the target and not where the bee started. The heaviest
// cell is (3, 6), so the strike is a column blast whose bombColOrRow is 6.
TEST_F(DealElementToolTest, ABeeCarryingARocketSetsItOffAtItsTarget) {
  b.logic->WeightDic = {{1, 10}, {2, 20}};
  Fill(1);
  b.Place(2, 3, 6);
  DealElementTool::FlyRemoveOneTarger(*b.board, 0, 0, 1, 12, false);
  // Discards the removal of the fly bomb's own cell, so that the later check sees the rocket's
  // blast alone.
  TakeLists();
  // 60 frames are 7.5 s. The target is three rows and six columns away, at most nine cells of
  // flight, or 9 x 0.78 = 7.02 s.
  Frames(60);
  const auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_TRUE(lists[0].list[0].bombInfo);
  EXPECT_EQ(lists[0].list[0].bombInfo->type, 12);
  EXPECT_EQ(lists[0].list[0].bombInfo->bombColOrRow, 6);
}

// ---- Colour bombs ---------------------------------------------------------------------------

TEST_F(DealElementToolTest, ColourBombSweepsItsColourThenRemovesItselfAndTheColourOnTime) {
  auto& input = engine::GameObject::Create("input").AddComponent<InputListener>();
  input.Listen();
  b.SetWindow(0, 1, 0, 4);
  Element* bomb = b.Place(14, 0, 0);
  Element* first = b.Place(3, 0, 2);
  Element* braided = b.Place(3, 1, 1);
  b.Place(10000, 1, 1);  // bramble over it
  Element* honeyed = b.Place(3, 1, 3);
  b.Place(20000, 1, 3);  // honey over it
  Element* falling = b.Place(3, 1, 4);
  // A piece of the right colour that is still moving gets no place in the sweep's list, although
  // its cell is inside the area.
  falling->SetMoving(true);
  Element* becoming = b.Place(3, 0, 4);
  // A piece that is about to turn into a bomb is passed over as well, so the sweep does not take
  // the new bomb's piece away.
  becoming->isReadyToBomb = true;
  Element* other = b.Place(2, 0, 3);
  b.Place(3, 2, 2);  // outside the area
  b.cell(1, 1).isHavaGrass = true;
  b.TakeRender();

  // The last argument is the combination kind. At -1 the bomb works alone, and then a piece under
  // bramble is taken, while one under honey is not.
  DealElementTool::RemoveColor(*b.board, 3, b.cell(0, 0), false, -1);
  ASSERT_FALSE(input.seen.empty());
  EXPECT_FALSE(input.seen.back());
  EXPECT_TRUE(bomb->removed);
  EXPECT_TRUE(bomb->moving());
  for (Element* taken : {first, braided}) {
    EXPECT_TRUE(taken->removed);
    EXPECT_TRUE(taken->moving());
  }
  for (Element* left : {honeyed, becoming, other}) EXPECT_FALSE(left->removed);
  const auto render = b.TakeRender();
  ASSERT_EQ(render.size(), 1u);
  const auto& beams = *std::any_cast<std::shared_ptr<ColorBombExplode>>(render[0].message);
  EXPECT_EQ(beams.bombList.size(), 2u);
  EXPECT_TRUE(beams.bombElementList.empty());  // a single colour bomb converts nothing
  EXPECT_EQ(beams.type, -1);

  // Two pieces: 2 x 0.06 + 1.0 = 1.12 s; the clock passes it on the tenth run (1.125).
  Frames(9);
  EXPECT_TRUE(TakeLists().empty());
  Frames(1);
  const auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(CellsOf(lists[0]), (std::vector<RC>{{0, 0}}));
  EXPECT_FALSE(lists[0].list[0].showAnim);
  EXPECT_FLOAT_EQ(lists[0].list[0].delay, 0.2f);
  EXPECT_EQ(CellsOf(lists[1]), (std::vector<RC>{{0, 2}, {1, 1}}));
  EXPECT_FLOAT_EQ(lists[1].delayTime, 0.0f);
  EXPECT_EQ(lists[1].list[0].RemoveFrom, 14);
  EXPECT_FALSE(lists[1].list[0].grassFlag);
  EXPECT_TRUE(lists[1].list[1].grassFlag);  // its own cell's grass
  // The removed mark lasts for the sweep and is gone again when the lists are posted, so the hit
  // that comes with the list meets an unmarked piece.
  EXPECT_FALSE(bomb->removed);
  EXPECT_FALSE(bomb->moving());
  EXPECT_FALSE(first->removed);
  ASSERT_TRUE(lists[1].action);
  // The input must still be locked here: posting the lists does not unlock it, only running the
  // second list's action does. The test calls it in place of the list's handler.
  EXPECT_EQ(std::count(input.seen.begin(), input.seen.end(), true), 0);
  lists[1].action();
  EXPECT_TRUE(input.seen.back());
  // The swept pieces stay busy until their removal is carried out, which does not happen here, and
  // the falling piece was set moving by the test itself.
  for (Element* e : {first, braided, falling}) e->SetMoving(false);
  EXPECT_EQ(b.board->movingCount(), 0);
}

TEST_F(DealElementToolTest, ColourBombWithoutItsColourStillRemovesItselfAfterASecond) {
  b.Place(14, 0, 0);
  b.Place(1, 0, 1);
  DealElementTool::RemoveColor(*b.board, 5, b.cell(0, 0), false, -1);
  Frames(9);
  EXPECT_TRUE(TakeLists().empty());
  Frames(1);
  const auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(CellsOf(lists[0]), (std::vector<RC>{{0, 0}}));
  EXPECT_TRUE(lists[1].list.empty());
  EXPECT_TRUE(lists[1].action);
}

// With a combination kind the bramble piece gets a beam and counts toward the wait, but its cell
// is not in the list, unlike the single colour bomb above. The list's spacing is the tuned 0.05 s
// instead of 0.
TEST_F(DealElementToolTest, CombinedColourBombLeavesBrambleCellsOutOfItsListAndSpacesTheRest) {
  b.Place(14, 0, 0);
  b.Place(3, 0, 1);
  b.Place(3, 0, 2);
  b.Place(10000, 0, 2);
  b.TakeRender();
  DealElementTool::RemoveColor(*b.board, 3, b.cell(0, 0), false, 13);
  const auto render = b.TakeRender();
  ASSERT_EQ(render.size(), 1u);
  const auto& beams = *std::any_cast<std::shared_ptr<ColorBombExplode>>(render[0].message);
  EXPECT_EQ(beams.bombElementList.size(), 2u);
  Frames(10);  // 2 x 0.06 + 1.0: the bramble piece still counts toward the wait
  const auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(CellsOf(lists[1]), (std::vector<RC>{{0, 1}}));
  EXPECT_FLOAT_EQ(lists[1].delayTime, 0.05f);
}

// ---- The hit on one cell --------------------------------------------------------------------

TEST_F(DealElementToolTest, AHitRemovesAPlainPieceAfterItsDelayAndEmptiesTheCell) {
  Element* piece = b.Place(2, 1, 1);
  // A handle turns false once its object is destroyed. The raw pointer cannot be tested for that,
  // so it must not be used after the last step.
  const engine::Handle<Element> handle(piece);
  b.cell(1, 1).isBeeFlyToThis = true;
  b.TakeRender();
  // The hit has two stages. The piece is marked, hidden and reported to the display at once; the
  // cell keeps it until the delay of 0.2 s is over, and is then emptied and counted.
  DealElementTool::RemoveElement(*b.board, b.cell(1, 1), false, true, false, std::nullopt, -1, -1,
                                 0.2f, true);
  EXPECT_TRUE(piece->removed);
  EXPECT_FALSE(piece->gameObject().activeSelf());  // hidden at once
  EXPECT_FALSE(b.cell(1, 1).isBeeFlyToThis);
  EXPECT_EQ(b.TakeRenderKinds(), std::vector<RenderMessageType>{RenderMessageType::RemoveElement});
  // The runs compare 0 and 0.125 s, and the third compares 0.25 s, which is past 0.2 s.
  Frames(2);  // 0.2 s: passed on the third run
  EXPECT_EQ(b.cell(1, 1).element(), piece);
  Frames(1);
  EXPECT_EQ(b.cell(1, 1).element(), nullptr);
  EXPECT_EQ(b.logic->RemoveNum, 1);
  Step();
  EXPECT_FALSE(handle);
}

TEST_F(DealElementToolTest, AHitSendsATargetPieceToItsTargetInsteadOfBursting) {
  b.SetTargets({0, 4});
  Element* piece = b.Place(2, 1, 1);
  b.TakeRender();
  DealElementTool::RemoveElement(*b.board, b.cell(1, 1), false, true, false, std::nullopt, -1, -1,
                                 0.1f, true);
  // The target list is indexed from zero while colours start at 1, so colour 2 is counted down at
  // index 1, from 4 to 3.
  EXPECT_EQ(b.logic->levelData.targetListByCollect[1], 3);
  EXPECT_EQ(b.TakeRenderKinds(), std::vector<RenderMessageType>{RenderMessageType::CollectStandardElement});
  EXPECT_TRUE(piece->removed);
  // Not collected: the list handler has counted it already.
  b.Place(2, 1, 2);
  b.TakeRender();
  // The last argument decides whether the hit collects. When it is false the count must stay at 3,
  // or one piece would count twice, and the display bursts the piece instead of flying it to its
  // target.
  DealElementTool::RemoveElement(*b.board, b.cell(1, 2), false, true, false, std::nullopt, -1, -1,
                                 0.1f, false);
  EXPECT_EQ(b.logic->levelData.targetListByCollect[1], 3);
  EXPECT_EQ(b.TakeRenderKinds(), std::vector<RenderMessageType>{RenderMessageType::RemoveElement});
}

TEST_F(DealElementToolTest, AHitTurnsThePieceIntoItsBombInPlace) {
  Element* piece = b.Place(4, 2, 2);
  // The argument 13 is the bomb to make. The same object stays in the cell and changes its type;
  // its colour becomes -1, so it no longer counts as a piece of colour 4.
  DealElementTool::RemoveElement(*b.board, b.cell(2, 2), false, false, false, std::nullopt, 13, -1,
                                 0.1f, false);
  EXPECT_EQ(b.cell(2, 2).element(), piece);
  EXPECT_EQ(piece->type(), 13);
  EXPECT_EQ(piece->color, -1);
  EXPECT_FALSE(piece->removed);
  EXPECT_TRUE(piece->gameObject().activeSelf());
}

TEST_F(DealElementToolTest, AHitOnABombSetsItOffUnlessForced) {
  Element* rocket = b.Place(11, 2, 2);
  DealElementTool::RemoveElement(*b.board, b.cell(2, 2), false, true, false, std::nullopt, -1, -1,
                                 0.1f, false);
  // An unforced hit turns a waiting bomb into a blast and leaves the piece on the board. The
  // exploded mark keeps a second hit from starting the blast again.
  EXPECT_TRUE(rocket->exploded);
  EXPECT_FALSE(rocket->removed);
  EXPECT_EQ(TakeLists().size(), 1u);  // its blast
  // Hit again, or hit with force: it is simply removed.
  rocket->SetMoving(false);
  DealElementTool::RemoveElement(*b.board, b.cell(2, 2), false, true, false, std::nullopt, -1, -1,
                                 0.1f, false);
  EXPECT_TRUE(rocket->removed);
  Element* forced = b.Place(13, 3, 3);
  DealElementTool::RemoveElement(*b.board, b.cell(3, 3), true, true, false, std::nullopt, -1, -1,
                                 0.1f, false);
  EXPECT_FALSE(forced->exploded);
  EXPECT_TRUE(forced->removed);
  // Neither the second hit nor the forced one may have started a blast, so no list is waiting.
  EXPECT_TRUE(TakeLists().empty());
}

// The order of the checks shows in the bee mark: an empty cell is left before the mark is touched,
// while for a moving or covered piece the mark is cleared first and the piece then spared. That
// way a bee that hits nothing does not keep the cell reserved.
TEST_F(DealElementToolTest, AHitLeavesEmptyCellsMovingPiecesAndCoveredPiecesAlone) {
  struct Case {
    const char* name;
    int cover;
    bool moving;
    bool empty;
  };
  const Case cases[] = {
      {"moving piece", 0, true, false},
      {"under bramble", 10000, false, false},
      {"under honey", 20000, false, false},
      {"empty cell", 0, false, true},
  };
  int col = 0;
  // Each case uses its own column, so the cover or the empty flag of one case cannot affect the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Element* piece = b.Place(1, 0, col);
    if (c.cover != 0) b.Place(c.cover, 0, col);
    piece->SetMoving(c.moving);
    b.cell(0, col).empty = c.empty;
    b.cell(0, col).isBeeFlyToThis = true;
    DealElementTool::RemoveElement(*b.board, b.cell(0, col), false, true, false, std::nullopt, -1,
                                   -1, 0.1f, false);
    EXPECT_FALSE(piece->removed);
    EXPECT_TRUE(piece->gameObject().activeSelf());
    EXPECT_EQ(b.cell(0, col).isBeeFlyToThis, c.empty);  // only an empty cell keeps its mark
    piece->SetMoving(false);
    ++col;
  }
}

TEST_F(DealElementToolTest, ARemovalWhoseCellGotAnotherPieceLeavesItAndDestroysTheRemovedOne) {
  Element* removed = b.Place(2, 1, 1);
  const engine::Handle<Element> handle(removed);
  DealElementTool::RemoveElement(*b.board, b.cell(1, 1), false, true, false, std::nullopt, -1, -1,
                                 0.2f, false);
  // The delayed part of a removal has to compare the cell's present piece with the one it was
  // started for. Here they differ, so the new piece stays, the old one is still destroyed, and
  // RemoveNum is not raised because the cell was not emptied.
  Element* arrived = b.Place(5, 1, 1);  // a piece dropped in before the delay ended
  Frames(3);
  Step();
  EXPECT_EQ(b.cell(1, 1).element(), arrived);
  EXPECT_FALSE(arrived->removed);
  EXPECT_FALSE(handle);  // not left hidden on the board
  EXPECT_EQ(b.logic->RemoveNum, 0);
  EXPECT_EQ(b.board->movingCount(), 0);
}

// ---- Two bombs swapped together --------------------------------------------------------------

// What a pair of bombs posts at once, with elem1 (the dragged piece) in cell A = (2, 4) and elem2
// in cell B = (2, 5).
struct CombineCase {
  const char* name;
  int codeA;
  int codeB;
  std::vector<RenderMessageType> blasts;   // render kinds other than the pieces' looks
  std::vector<std::vector<RC>> lists;      // removal lists, in posting order
  std::vector<std::vector<bool>> forced;   // per list and entry: whether it is forced
  int beeKind;                             // strike kind of the bees; kNoBees without bees
  int colourKind;                          // the colour sweep's combination kind; 0 without
  RC turnedPlain;                          // the piece that became the sweep's colour
};

// Cannot be -1, because -1 is the strike kind of a bee that carries nothing, as in the pair of fly
// bombs.
constexpr int kNoBees = -99;
// Lies off the board, so it differs from both A and B. The exploded checks then expect true for
// both bombs.
constexpr RC kNone{-1, -1};
const RC A{2, 4};
const RC B{2, 5};
// The row blast order from A: its own cell, then left before right at each distance. B is the
// right neighbour and so comes third.
const std::vector<RC> kRowOfA{A, {2, 3}, B, {2, 2}, {2, 6}, {2, 1}, {2, 7}, {2, 0}, {2, 8}};
// The second rocket's list leaves the crossing cell out, so that A is not listed twice.
const std::vector<RC> kColumnOfAWithoutA{{1, 4}, {3, 4}, {0, 4}, {4, 4}};
const std::vector<RC> kCrossOfA{{3, 4}, {1, 4}, B, {2, 3}, A};

// Empty lists mean that the effect waits and nothing is removed in the call itself. The inner
// vectors of lists and forced must have equal lengths. The names become test names, so they must
// be unique and made of letters, digits or underscores.
const CombineCase kCombineCases[] = {
    {"RocketAndRocketMakeACross", 11, 12,
     {RenderMessageType::HBombExplode, RenderMessageType::VBombExplode},
     {kRowOfA, kColumnOfAWithoutA}, {std::vector<bool>(9, false), std::vector<bool>(4, false)},
     kNoBees, 0, kNone},
    {"AreaAndRocketFirstTakeTheOtherCell", 13, 11, {RenderMessageType::CombinAreaAndVHExplode},
     {{B}}, {{false}}, kNoBees, 0, kNone},
    {"AreaAndAreaWaitForTheWideSquare", 13, 13, {RenderMessageType::CombineAreaBombExplode},
     {}, {}, kNoBees, 0, kNone},
    {"FlyAndFlyHitTheCrossAndSendBees", 10, 10,
     {RenderMessageType::CombinBeesExplode, RenderMessageType::SingleBeeExplod,
      RenderMessageType::SingleBeeExplod, RenderMessageType::SingleBeeExplod},
     {kCrossOfA, {A}}, {{false, false, false, false, true}, {true}}, -1, 0, kNone},
    {"FlyAndRocketSendABeeCarryingTheRocket", 12, 10, {RenderMessageType::SingleBeeExplod},
     {{A, B}, {A}}, {{true, true}, {true}}, 12, 0, kNone},
    {"FlyAndAreaSendABeeCarryingTheAreaBomb", 10, 13, {RenderMessageType::SingleBeeExplod},
     {{A, B}, {A}}, {{true, true}, {true}}, 13, 0, kNone},
    {"FlyAndColourTurnTheColourIntoFlyBombs", 14, 10, {RenderMessageType::ColorBombExplode},
     {}, {}, kNoBees, 10, B},
    {"RocketAndColourTurnTheColourIntoRockets", 11, 14, {RenderMessageType::ColorBombExplode},
     {}, {}, kNoBees, 603, A},
    {"AreaAndColourTurnTheColourIntoAreaBombs", 14, 13, {RenderMessageType::ColorBombExplode},
     {}, {}, kNoBees, 13, B},
    {"ColourAndColourTakeTheOtherCellThenEverything", 14, 14,
     {RenderMessageType::CombineColorBombExplode}, {{B}}, {{false}}, kNoBees, 0, kNone},
};

class CombineExplodeTest : public DealElementToolTest,
                           public ::testing::WithParamInterface<CombineCase> {
 protected:
  // The fly pair's three bees and the wide square of side 7 come from these values; a fly bomb
  // combined with a rocket or an area bomb sends one bee.
  CombineExplodeTest() {
    tuning->BeeBombNum = 1;
    tuning->CombineBeeBombNum = 3;
    tuning->CombineAreaBombNum = 7;
  }
  // Tells the messages that change how a piece looks from the blasts. They depend on how a piece
  // turns into another and are no part of the expected sequence.
  static bool IsLook(RenderMessageType type) {
    return type == RenderMessageType::ChangeSprite || type == RenderMessageType::ShowStandbyEffect ||
           type == RenderMessageType::ShowOrHideSprite;
  }
};

TEST_P(CombineExplodeTest, TwoSwappedBombsGoOffTogetherByTheirKinds) {
  const CombineCase& c = GetParam();
  // Colour 3 is the most frequent, so the sweeps choose it.
  Fill(3);
  b.Place(1, 0, 0);
  Element* elem1 = b.Place(c.codeA, A.first, A.second);
  Element* elem2 = b.Place(c.codeB, B.first, B.second);
  b.TakeRender();

  DealElementTool::DealSwitchElementEvent(*b.board, elem1, elem2, true);

  // Neither goes off again on its own; a bomb turned plain is the sweep's again.
  EXPECT_EQ(elem1->exploded, c.turnedPlain != A);
  EXPECT_EQ(elem2->exploded, c.turnedPlain != B);
  EXPECT_EQ(b.logic->TotleMoveCount(), 1);
  EXPECT_EQ(b.board->moveStep, 1);
  std::vector<RenderMessageType> blasts;
  int beeKind = kNoBees;
  int colourKind = 0;
  engine::Vector3 sweepFrom;
  for (const RenderMessageEvent& m : b.TakeRender()) {
    if (IsLook(m.type)) continue;
    blasts.push_back(m.type);
    if (m.type == RenderMessageType::SingleBeeExplod) {
      const auto bee = std::any_cast<std::shared_ptr<SingleBeeExplod>>(m.message);
      // The bees of one swap must agree on what they carry, so a single kind can be compared
      // afterwards.
      EXPECT_TRUE(beeKind == kNoBees || beeKind == bee->type);
      beeKind = bee->type;
    }
    if (m.type == RenderMessageType::ColorBombExplode) {
      const auto sweep = std::any_cast<std::shared_ptr<ColorBombExplode>>(m.message);
      colourKind = sweep->type;
      sweepFrom = sweep->selfPos;
    }
  }
  EXPECT_EQ(blasts, c.blasts);
  EXPECT_EQ(beeKind, c.beeKind);
  EXPECT_EQ(colourKind, c.colourKind);

  const auto lists = TakeLists();
  // Stops the test on a different count, since the loop indexes the expected lists and forced
  // flags by the same i.
  ASSERT_EQ(lists.size(), c.lists.size());
  for (std::size_t i = 0; i < lists.size(); ++i) {
    EXPECT_EQ(CellsOf(lists[i]), c.lists[i]) << "list " << i;
    std::vector<bool> forced;
    for (const ElementRemoveInfo& e : lists[i].list) forced.push_back(e.force);
    EXPECT_EQ(forced, c.forced[i]) << "list " << i;
  }

  if (c.turnedPlain != kNone) {
    // The other bomb became a plain piece of the sweep's colour; the colour bomb sweeps from its
    // own cell, whichever was dragged.
    const Element* plain = b.cell(c.turnedPlain.first, c.turnedPlain.second).element();
    EXPECT_EQ(plain->type(), 3);
    EXPECT_EQ(plain->color, 3);
    // The colour bomb is in the cell that did not turn plain. With codes 11 and 14 the rocket at A
    // turns plain and the sweep starts from B; with 14 and 10 it is the other way round.
    const RC colourCell = c.turnedPlain == A ? B : A;
    EXPECT_EQ(sweepFrom, b.cell(colourCell.first, colourCell.second).transform().position());
    EXPECT_TRUE(plain->removed);  // taken by the sweep with the rest of colour 3
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, CombineExplodeTest, ::testing::ValuesIn(kCombineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on the parameterised fixture, used for its tuning; GetParam() has no value here
// and must not be called. The effect is a chain: the other cell at once, the rows after 1.0 s, the
// columns 0.6 s later.
TEST_F(CombineExplodeTest, AreaAndRocketSweepThreeRowsAfterASecondAndThreeColumnsAfterThat) {
  Fill(3);
  Element* area = b.Place(13, 0, 4);  // bottom row: the row below is off the grid
  Element* rocket = b.Place(12, 0, 5);
  DealElementTool::CombineExplode(*b.board, area, rocket, false);
  // Drops the list for the rocket's cell, which is posted in the call itself.
  TakeLists();
  EXPECT_TRUE(area->moving());
  EXPECT_EQ(area->transform().localScale(), engine::Vector3::zero());
  Frames(8);  // clock compared at 0 .. 0.875
  EXPECT_TRUE(TakeLists().empty());
  Frames(1);  // 1.0: not past it yet
  EXPECT_TRUE(TakeLists().empty());
  Frames(1);
  auto rows = TakeLists();
  ASSERT_EQ(rows.size(), 2u);  // the row above and the bomb's row
  EXPECT_EQ(rows[0].list.front().cell->row, 1);
  EXPECT_EQ(rows[1].list.front().cell->row, 0);
  for (const auto& m : rows) EXPECT_EQ(m.removeFromType, 15);
  // The columns' clock starts at 0 on the first run after the rows, so five runs reach 0.5 s and
  // the sixth, at 0.625 s, is past 0.6 s.
  Frames(5);  // the columns come 0.6 s after the rows
  EXPECT_TRUE(TakeLists().empty());
  Frames(1);
  auto cols = TakeLists();
  ASSERT_EQ(cols.size(), 3u);  // right, own and left column
  EXPECT_EQ(cols[0].list.front().cell->col, 5);
  EXPECT_EQ(cols[1].list.front().cell->col, 4);
  EXPECT_EQ(cols[2].list.front().cell->col, 3);
  for (const auto& m : cols) EXPECT_EQ(m.removeFromType, 15);
  // The board stays busy for 1.5 s after the rows.
  const int busy = b.board->movingCount();
  // Six runs have passed since the rows. Seven more make thirteen, where the clock stands at 1.5 s
  // and is not yet past the limit; the next run compares 1.625 s and releases one busy mark.
  Frames(7);
  EXPECT_EQ(b.board->movingCount(), busy);
  Frames(1);
  EXPECT_EQ(b.board->movingCount(), busy - 1);
}

TEST_F(CombineExplodeTest, TwoAreaBombsTakeTheWideSquareOfTheirTuning) {
  Fill(3);
  Element* one = b.Place(13, 2, 4);
  Element* two = b.Place(13, 2, 5);
  DealElementTool::CombineExplode(*b.board, one, two, false);
  // The wait is 0.05 s: the first run compares 0 and the second 0.125 s.
  Frames(2);
  const auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 1u);
  // Side 7 around (2, 4): columns 1 to 7, the rows clipped to the board's 0 to 4.
  EXPECT_EQ(lists[0].list.size(), 7u * 5u);
  // Column by column, each from the top row down: the first cell is the top of column 1 and the
  // last is the bottom of column 7.
  EXPECT_EQ(CellsOf(lists[0]).front(), (RC{4, 1}));
  EXPECT_EQ(CellsOf(lists[0]).back(), (RC{0, 7}));
}

// ---- A bomb swapped with a piece ------------------------------------------------------------

struct BombWithPieceCase {
  const char* name;
  int other;          // the code of the piece swapped with the colour bomb
  bool bombDragged;   // the bomb is elem1
  int clearedColour;  // the colour whose pieces the sweep takes
};

// The first two rows swap the same pair in both drag directions. The codes 22, 21 and 51 give no
// colour, so the sweep falls back to the colour the board has most of, which is 3 after the fill.
const BombWithPieceCase kBombWithPieceCases[] = {
    {"APlainPieceGivesItsColour", 2, true, 2},
    {"APlainPieceGivesItsColourWhenDragged", 2, false, 2},
    {"AJewelLeavesTheBoardsMostFrequentColour", 22, true, 3},
    {"AShellLeavesTheBoardsMostFrequentColour", 21, false, 3},
    {"ATreasureLeavesTheBoardsMostFrequentColour", 51, true, 3},
};

class BombWithPieceTest : public DealElementToolTest,
                          public ::testing::WithParamInterface<BombWithPieceCase> {};

// The two 2s stand in opposite corners, so the sweep has to reach across the whole board. The 3 at
// (0, 8) shows that the other colour is spared when the swapped piece names its own.
TEST_P(BombWithPieceTest, AColourBombClearsThePiecesColourOrTheBoardsAndCountsTheMove) {
  const BombWithPieceCase& c = GetParam();
  Fill(3);
  Element* twoA = b.Place(2, 0, 0);
  Element* twoB = b.Place(2, 4, 8);
  Element* bomb = b.Place(14, 2, 4);
  Element* other = b.Place(c.other, 2, 5);
  Element* aThree = b.cell(0, 8).element();
  DealElementTool::DealSwitchElementEvent(*b.board, c.bombDragged ? bomb : other,
                                          c.bombDragged ? other : bomb, true);
  EXPECT_TRUE(bomb->exploded);
  EXPECT_EQ(twoA->removed, c.clearedColour == 2);
  EXPECT_EQ(twoB->removed, c.clearedColour == 2);
  EXPECT_EQ(aThree->removed, c.clearedColour == 3);
  // A move with a bomb counts even though the piece matched nothing.
  EXPECT_EQ(b.logic->TotleMoveCount(), 1);
  EXPECT_TRUE(b.logic->isMoveCountReduce);
  if (c.other != 22) EXPECT_EQ(b.logic->removeTrue, -1);
}

INSTANTIATE_TEST_SUITE_P(Pieces, BombWithPieceTest, ::testing::ValuesIn(kBombWithPieceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DealElementToolTest, ARocketSwappedWithAPieceGoesOffAlongItsLine) {
  Fill(3);
  Element* rocket = b.Place(12, 2, 4);
  Element* other = b.Place(1, 2, 5);
  b.TakeRender();
  // The rocket is the second piece here, so it goes off without having been dragged. Its blast
  // runs along column 4, where it stands, and takes the five rows.
  DealElementTool::DealSwitchElementEvent(*b.board, other, rocket, true);
  EXPECT_TRUE(rocket->exploded);
  EXPECT_EQ(b.TakeRenderKinds(), std::vector<RenderMessageType>{RenderMessageType::VBombExplode});
  const auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].list.size(), 5u);
  EXPECT_EQ(b.logic->TotleMoveCount(), 1);
}

// ---- The swap, played through the logic queue as boardsim plays it --------------------------

class SwapTest : public testing_support::BoardFixture {
 protected:
  // Rows top first; no match stands on the board as built. Refills bring colours 6 and 7 only,
  // which nothing on the board matches.
  SwapTest() {
    testing_support::TestBoard b;
    // Top first, so {1, 3, 2, 5} is row 0. Column 0 reads 1, 2, 1, and one swap in row 1 completes
    // it.
    b.rowsTopFirst = {{1, 2, 3, 4},
                      {2, 1, 4, 3},
                      {1, 3, 2, 5}};
    Build(testing_support::TestLevel({b}, {0, 0, 0, 0, 0, 20, 20}));
  }
  // The cells in one flat list, row 0 first: the cell (row, col) is at row x 4 + col, which puts
  // column 0 at 0, 4 and 8.
  std::vector<int> Map() const { return sim.Report()["boards"][0]["map"].get<std::vector<int>>(); }
  static constexpr int N = 99;  // no piece
};

TEST_F(SwapTest, ASwapThatMakesAMatchRemovesItCountsTheMoveAndRefills) {
  ASSERT_TRUE(sim.Settle());
  sim.PlaySwap({1, 0, 1, 1});  // the 2 of row 1 onto its right neighbour: column 0 reads 1, 1, 1
  ASSERT_TRUE(sim.Settle());
  // File order, row 0 first; column 0 filled again from its head.
  const std::vector<int> map = Map();
  EXPECT_EQ((std::vector<int>{map[1], map[2], map[3], map[5], map[6], map[7], map[9], map[10], map[11]}),
            (std::vector<int>{3, 2, 5, 2, 4, 3, 2, 3, 4}));
  for (int i : {0, 4, 8}) EXPECT_TRUE(map[i] == 6 || map[i] == 7) << i;
  // Three of a kind would have been matched away in turn.
  EXPECT_FALSE(map[0] == map[4] && map[4] == map[8]);
  EXPECT_EQ(sim.Report()["movesUsed"], 1);
  EXPECT_EQ(sim.Report()["targetListByCollect"][0], 7);
  EXPECT_EQ(board->moveStep, 1);
  EXPECT_GE(sim.logic()->matchNum, 1);
  EXPECT_EQ(board->movingCount(), 0);
}

// The tool itself is called, without the queue, so its return value can be read. A refused swap
// must leave both pieces in place and add nothing to the moving count, or the board would stay
// busy.
TEST_F(SwapTest, ASwapIsRefusedWhileAPieceMovesOrIsCovered) {
  Element* moving = CellAt(1, 0).element();
  moving->SetMoving(true);
  EXPECT_FALSE(DealElementTool::SwitchElement(*board, moving, CellAt(1, 1).element(), true, false));
  moving->SetMoving(false);
  Put(2, 1, 3).removed = true;
  EXPECT_FALSE(DealElementTool::SwitchElement(*board, CellAt(2, 0).element(),
                                              CellAt(2, 1).element(), true, false));
  EXPECT_EQ(CellAt(1, 0).element(), moving);
  EXPECT_EQ(board->movingCount(), 0);
}

TEST_F(SwapTest, TwoSpecialPiecesNeverSwapExceptTwoTreasures) {
  struct Case {
    int one;
    int two;
    bool swaps;
  };
  // A treasure swaps with a plain piece and with another treasure, 52 with 61 for instance. An 81
  // swaps with a plain piece but not with a treasure or another 81, and a 31 does not even swap
  // with a plain piece.
  const Case cases[] = {{51, 1, true}, {52, 61, true}, {81, 1, true}, {51, 81, false}, {81, 81, false}, {31, 1, false}};
  for (const Case& c : cases) {
    Element& one = Put(0, 0, c.one);
    Element& two = Put(0, 1, c.two);
    EXPECT_EQ(DealElementTool::SwitchElement(*board, &one, &two, true, false), c.swaps)
        << c.one << " with " << c.two;
    // Lets an accepted swap play to its end, including a return, before new pieces are put into
    // the same two cells.
    ASSERT_TRUE(sim.Settle());
  }
}

TEST_F(SwapTest, ASwapThatMakesNothingGoesBackOnceUncounted) {
  ASSERT_TRUE(sim.Settle());
  const std::vector<int> before = Map();
  Element* dragged = CellAt(0, 2).element();
  Element* partner = CellAt(0, 3).element();
  // Row 0 would read 1, 3, 5, 2, and columns 2 and 3 hold no three alike either, so the exchange
  // matches nothing.
  sim.PlaySwap({0, 2, 0, 3});
  int exchanges = 0;
  Cell& left = CellAt(0, 2);
  const Element* standing = left.element();
  // The cell is watched on every step, because the board looks the same before and after; counting
  // the changes shows that the pieces really went there and back, and that they did so once.
  ASSERT_TRUE(StepUntil([&] {
    if (left.element() != standing) {
      ++exchanges;
      standing = left.element();
    }
    return !sim.Busy();
  }));
  EXPECT_EQ(exchanges, 2);  // there and back, once
  EXPECT_EQ(CellAt(0, 2).element(), dragged);
  EXPECT_EQ(CellAt(0, 3).element(), partner);
  // The piece's own coordinates must return with it, not just the cell's pointer.
  EXPECT_EQ(dragged->row(), 0);
  EXPECT_EQ(dragged->col(), 2);
  EXPECT_EQ(Map(), before);
  EXPECT_EQ(sim.Report()["movesUsed"], 0);
  EXPECT_EQ(board->moveStep, 0);
}

// ---- The glove booster and the double tap ----------------------------------------------------

struct GloveCase {
  const char* name;
  BoardSimulator::Swap swap;
  bool matches;
};

const GloveCase kGloveCases[] = {
    {"ASwapThatMakesNothingStays", {0, 2, 0, 3}, false},
    {"ASwapThatMatchesIsNotCounted", {1, 0, 1, 1}, true},
};

class GloveTest : public SwapTest, public ::testing::WithParamInterface<GloveCase> {};

TEST_P(GloveTest, TheGloveSwapsHalfASecondLaterWithoutCountingOrSwappingBack) {
  const GloveCase& c = GetParam();
  // The scene's UI manager has to exist, since the check below expects the display to take the
  // booster back.
  engine::GameObject::Create("GameSceneUIManager").AddComponent<GameSceneUIManager>();
  ASSERT_TRUE(sim.Settle());
  const int collect = sim.Report()["targetListByCollect"][0];
  Element* dragged = CellAt(c.swap.row1, c.swap.col1).element();
  // The booster is chosen before the swap is played; the swap that follows is then treated as the
  // glove's.
  sim.logic()->SetdropType(DropType::Glove);
  sim.PlaySwap(c.swap);
  testing_support::EngineFixture::Step(1);
  EXPECT_EQ(sim.logic()->dropType(), DropType::None);  // the display took the booster back
  EXPECT_EQ(board->movingCount(), 1);
  // 63 steps are about 1.05 s, so one step is 1/60 s. After 29 steps, 0.48 s, the pieces have not
  // changed places; after 33, 0.55 s, they have.
  testing_support::EngineFixture::Step(28);
  EXPECT_EQ(CellAt(c.swap.row1, c.swap.col1).element(), dragged);  // not yet
  testing_support::EngineFixture::Step(4);
  EXPECT_EQ(CellAt(c.swap.row2, c.swap.col2).element(), dragged);
  testing_support::EngineFixture::Step(30);  // about 1.05 s in: still held by the glove
  EXPECT_GE(board->movingCount(), 1);
  ASSERT_TRUE(sim.Settle());
  if (!c.matches) EXPECT_EQ(CellAt(c.swap.row2, c.swap.col2).element(), dragged);
  // The count goes down exactly when the swap makes a match. A glove move still collects pieces,
  // although it uses no move.
  EXPECT_EQ(sim.Report()["targetListByCollect"][0] < collect, c.matches);
  EXPECT_EQ(sim.Report()["movesUsed"], 0);
  EXPECT_EQ(board->moveStep, 0);
  EXPECT_EQ(board->movingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Swaps, GloveTest, ::testing::ValuesIn(kGloveCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DoubleTapCase {
  const char* name;
  int code;
  bool goesOff;
};

const DoubleTapCase kDoubleTapCases[] = {
    {"ARocketGoesOffAndUsesAMove", 11, true},
    {"AnAreaBombGoesOffAndUsesAMove", 13, true},
    {"APlainPieceIsLeftAlone", 2, false},
};

class DoubleTapTest : public SwapTest, public ::testing::WithParamInterface<DoubleTapCase> {};

TEST_P(DoubleTapTest, ADoubleTapSetsOffAFreeBomb) {
  const DoubleTapCase& c = GetParam();
  ASSERT_TRUE(sim.Settle());
  Element& tapped = Put(0, 0, c.code);
  // The tapped piece may be destroyed before the checks, so the handle is asked about it and the
  // reference is not used again.
  const engine::Handle<Element> handle(&tapped);
  // Created before the tap is posted, so that the message sent during the settling is recorded.
  auto& bus = testing_support::BusRecorder::Create({MessageDispatcherType::DoubleClickSuccess});
  // The tap goes through the logic queue like a player's, and takes effect when the simulator next
  // runs that queue.
  UpdateManager::Instance()->AddMessageToLogicUpdate(LogicMessageEvent(
      LogicMessageType::ProcessDoubleClick, std::make_shared<ProcessDoubleClick>(board, &tapped)));
  ASSERT_TRUE(sim.Settle());
  EXPECT_EQ(bus.Count(MessageDispatcherType::DoubleClickSuccess), c.goesOff ? 1 : 0);
  EXPECT_EQ(sim.Report()["movesUsed"], c.goesOff ? 1 : 0);
  // A bomb that went off is gone from the board, while a plain piece survives the tap. The check
  // on the cell passes in both cases, because the refill puts a new piece where the bomb was.
  EXPECT_EQ(static_cast<bool>(handle), !c.goesOff);
  EXPECT_NE(CellAt(0, 0).element(), nullptr);  // refilled after the blast
  EXPECT_EQ(board->movingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pieces, DoubleTapTest, ::testing::ValuesIn(kDoubleTapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
