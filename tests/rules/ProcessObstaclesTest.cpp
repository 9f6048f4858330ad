// What a hit does to each obstacle, the damage beside a removed piece, vases, button chains,
// cloud growth and chests, on small boards.
#include "rules/ProcessTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/messages/ActiveShellInfo.h"
#include "board/messages/ProcessBox.h"
#include "board/messages/ProcessGrass.h"
#include "board/messages/ProcessIce.h"
#include "board/messages/ProcessTreasure.h"
#include "board/messages/RemoveElementListMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/math/Random.h"
#include "rules/DealElementTool.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"
#include "support/HandSteppedLoop.h"
#include "support/PieceBoard.h"

namespace game {
namespace {

using testing_support::PieceBoard;
using RC = std::pair<int, int>;
using Kind = RenderMessageType;

// Target slots of the level's target lists.
constexpr int kVaseSlot = 7;
constexpr int kGrassSlot = 8;
constexpr int kButterflySlot = 9;
constexpr int kJewelSlot = 10;
constexpr int kCloudSlot = 11;
constexpr int kPearlSlot = 12;
constexpr int kCatSlot = 13;

// A hit's busy step ends on the fifth 0.125 s frame: the first whose clock is past 0.4 s.
constexpr int kBusyFrames = 5;
// An emptied cell asks for a piece on the second frame, and the new piece is in by the third.
constexpr int kRefillFrames = 3;

// Sends one ordinary hit through the main removal entry, with no bomb attached. The fifth argument
// is the grass flag: it is false here, so these hits lay no grass, while
// GrassWaitsUntilTheIceOfItsCellIsGone makes the same call with true.
void Hit(Board& board, Cell& cell) {
  DealElementTool::RemoveElement(board, cell, false, true, false, std::nullopt, -1, -1, 0.2f, true);
}

// Game-scene items stepped by hand on 0.125 s frames; logic messages stay queued.
class ObstacleTest : public testing_support::EngineFixture {
 protected:
  // Work a hit leaves running moves on only through this call, so an assertion placed before it
  // sees the state right after the hit and one placed after it sees the finished step.
  void Frames(int n) { queue.Frames(n); }
  std::vector<RemoveElementListMessage> TakeLists() { return queue.TakeLists(); }
  static std::vector<RC> CellsOf(const RemoveElementListMessage& m) {
    return testing_support::HandSteppedLoop::CellsOf(m);
  }
  // Reads targetListByCollect, which drops as soon as the rules count a piece. The separate
  // targetList follows only when the piece's flight arrives, and no flight is played in these
  // tests.
  int Left(int slot) const {
    return b.logic->levelData.targetListByCollect[static_cast<std::size_t>(slot)];
  }
  // Hands over a full-length list with the count in one slot and zero in the rest. A test that
  // wants two kinds at once fills its own list instead of calling this twice.
  void Target(int slot, int count) {
    std::vector<int> targets(LevelData::kTargetSlotCount, 0);
    targets[static_cast<std::size_t>(slot)] = count;
    b.SetTargets(targets);
  }
  PieceBoard b{5, 5};
  // Must stay declared after b: members are built in declaration order, and this one takes a
  // reference to b's loop.
  testing_support::HandSteppedLoop queue{*b.loop};
};

// ---- Hits needed and what each hit leaves ---------------------------------------------------

enum class Layer { Top, Middle, Bottom };

// One row of the table below. The length of after sets how many hits are made, and numbers is
// either empty or has one entry for each of those hits.
struct HitsCase {
  const char* name;
  int code;
  Layer layer;
  // The cell's DestroyBlock mark, set once before the first hit. Most handlers here react to it by
  // skipping the levels in between: a marked box at 33 goes straight to 30, where an unmarked one
  // would pass 32 and 31.
  bool destroyBlock;
  std::vector<int> after;      // the code left by each hit
  Kind shown;                  // the render message of every hit; ButterFly for none
  // For an unmarked piece the payload is the code before the hit, so a box at 35 shows 35, then
  // 34. A marked box at 33 shows 31 instead, the same number an unmarked box shows on its last
  // hit.
  std::vector<int> numbers;    // its number payload per hit, where it has one
  bool goneAfterLast;
};

// Plays each row on a board of its own: place the piece, mark the cell if asked, then for every
// hit check the new code, the mark, the render message and, once the busy step is over, whether
// the piece is still in its layer.
TEST_F(ObstacleTest, EachObstacleTakesItsHitsAndLeavesItsNextLevel) {
  const HitsCase cases[] = {
      {"Bramble_3 needs four hits", 13000, Layer::Top, false, {12000, 11000, 10000, 9000},
       Kind::ProcessBramble, {}, true},
      {"a marked bramble goes in one hit", 13000, Layer::Top, true, {9000}, Kind::ProcessBramble, {},
       true},
      {"Honey_4 needs five hits", 24000, Layer::Top, false, {23000, 22000, 21000, 20000, 19000},
       Kind::ProcessHoney, {}, true},
      {"marked honey goes in one hit", 22000, Layer::Top, true, {19999}, Kind::ProcessHoney, {},
       true},
      {"Ice_2 needs three hits", 300, Layer::Bottom, false, {200, 100, 0}, Kind::ProcessIce,
       {300, 200, 100}, true},
      {"ice ignores the cell's mark", 300, Layer::Bottom, true, {200}, Kind::ProcessIce, {300},
       false},
      {"Box_4 needs five hits", 35, Layer::Middle, false, {34, 33, 32, 31, 30}, Kind::ProcessBox,
       {35, 34, 33, 32, 31}, true},
      {"a marked box goes in one hit", 33, Layer::Middle, true, {30}, Kind::ProcessBox, {31}, true},
      {"Button_3 needs four hits", 74, Layer::Middle, false, {73, 72, 71, 70}, Kind::ProcessButton,
       {74, 73, 72, 71}, true},
      {"a closed chest opens, then breaks", 52, Layer::Middle, false, {51, 50},
       Kind::ProcessTreasure, {52, 51}, true},
      {"a marked closed chest breaks at once", 52, Layer::Middle, true, {50}, Kind::ProcessTreasure,
       {51}, true},
      {"a closed empty chest opens, then breaks", 62, Layer::Middle, false, {61, 60},
       Kind::ProcessNullTreasure, {62, 61}, true},
      {"a white cloud goes in one hit", 41, Layer::Middle, false, {40}, Kind::ProcessWhiteCloud, {},
       true},
      {"a level-2 black cloud needs two hits", 43, Layer::Middle, false, {42, 41},
       Kind::ProcessBlackCloud, {}, true},
      {"a marked level-2 black cloud goes in one hit", 43, Layer::Middle, true, {41},
       Kind::ProcessBlackCloud, {}, true},
      {"a shell goes in one hit", 21, Layer::Middle, false, {21}, Kind::ProcessShell, {}, true},
      {"a fish is never removed", 25, Layer::Middle, false, {25, 25, 25}, Kind::ProcessFish, {},
       false},
      {"a cat is collected in one hit", 24, Layer::Middle, false, {24}, Kind::ButterFly, {}, true},
  };
  for (const HitsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh board with its own stepped loop keeps the rows apart. Stepping the fixture's queue
    // here would move the fixture's board and leave this one frozen in its first hit.
    PieceBoard board(3, 3);
    testing_support::HandSteppedLoop loop(*board.loop);
    Cell& cell = board.cell(1, 1);
    if (c.layer == Layer::Top) board.Place(3, 1, 1);  // a piece under the cover
    Element* piece = board.Place(c.code, 1, 1);
    ASSERT_NE(piece, nullptr);
    // Looks into the cell anew on each call, because the slot is emptied when the piece goes. The
    // pointer in piece cannot show that, as it keeps its old value.
    auto layerHolds = [&]() -> Element* {
      switch (c.layer) {
        case Layer::Top: return cell.topElement.get();
        case Layer::Bottom: return cell.bottomElement.get();
        case Layer::Middle: return cell.element();
      }
      return nullptr;
    };
    ASSERT_EQ(layerHolds(), piece);
    cell.DestroyBlock = c.destroyBlock;
    // Throws away what placing the pieces posted, so the single message expected after the first
    // hit is the hit's own.
    board.TakeRender();
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      SCOPED_TRACE("hit " + std::to_string(i + 1));
      Hit(*board.board, cell);
      // Has to be read before the frames run. After a last hit the busy step can destroy the
      // object along with emptying its layer, as it does for ice and buttons, and piece would then
      // dangle.
      EXPECT_EQ(piece->color, c.after[i]);
      // Expected to stay true only for marked ice, which neither uses nor clears the mark. A
      // marked box, honey, bramble, chest or cloud must clear it on the hit, and in an unmarked
      // row it is false from start to end.
      EXPECT_EQ(cell.DestroyBlock, c.destroyBlock && c.layer == Layer::Bottom)
          << "a handler that honours the mark spends it";
      std::vector<std::pair<Kind, int>> shown;
      for (const RenderMessageEvent& m : board.TakeRender()) {
        if (m.type != c.shown) continue;
        int number = 0;
        // Boxes and buttons share one payload type, and so do full and empty chests. The variant
        // must be read with the type that belongs to the message kind, since std::get throws on a
        // mismatch.
        if (m.type == Kind::ProcessBox || m.type == Kind::ProcessButton)
          number = std::get<std::shared_ptr<ProcessBox>>(m.message)->effectType;
        if (m.type == Kind::ProcessTreasure || m.type == Kind::ProcessNullTreasure)
          number = std::get<std::shared_ptr<ProcessTreasure>>(m.message)->effectType;
        if (m.type == Kind::ProcessIce)
          number = std::get<std::shared_ptr<ProcessIce>>(m.message)->type;
        shown.emplace_back(m.type, number);
      }
      // ButterFly stands for "no message to check" and is used by the cat row. The other rows need
      // exactly one message per hit, so a handler that posts twice fails here.
      if (c.shown != Kind::ButterFly) {
        ASSERT_EQ(shown.size(), 1u);
        if (!c.numbers.empty()) {
          EXPECT_EQ(shown[0].second, c.numbers[i]);
        }
      }
      // The next hit has to wait for this. While the step runs the piece is flagged as removed,
      // and a second hit in that time can be ignored, as AChestHitWhileBusyIsLeftAlone shows.
      loop.Frames(kBusyFrames);
      EXPECT_EQ(board.board->movingCount(), 0) << "the hit's busy step is over";
      // The piece must survive every hit but the last, and the last one too in rows with
      // goneAfterLast false, such as the fish or the ice that has only gone from 300 to 200.
      const bool last = i + 1 == c.after.size();
      if (!last || !c.goneAfterLast) {
        EXPECT_EQ(layerHolds(), piece) << "still there";
        EXPECT_FALSE(piece->removed) << "back in play";
      }
    }
    if (c.goneAfterLast) {
      EXPECT_EQ(layerHolds(), nullptr) << "its layer is empty";
    }
    if (c.layer == Layer::Top) {
      EXPECT_NE(cell.element(), nullptr) << "the piece under it stays";
    }
  }
}

TEST_F(ObstacleTest, AHitKeepsTheBoardBusyForMoreThanFourTenthsOfASecond) {
  Element* box = b.Place(33, 2, 2);
  // A box at 33 drops to 32 and survives, so the same object has to come back into play at the
  // end. A box on its last level would leave the cell empty and could not show that.
  Hit(*b.board, b.cell(2, 2));
  EXPECT_EQ(b.board->movingCount(), 1);
  EXPECT_TRUE(box->removed) << "out of play while it shows the hit";
  Frames(kBusyFrames - 1);  // 0.5 s gathered, but the clock read 0.375 before the last frame
  EXPECT_EQ(b.board->movingCount(), 1);
  EXPECT_TRUE(box->removed);
  Frames(1);
  EXPECT_EQ(b.board->movingCount(), 0);
  EXPECT_FALSE(box->removed);
  EXPECT_EQ(b.cell(2, 2).element(), box);
}

// The codes 301 to 304 sit right above the ice code 300 and share its layer, so this fails if ice
// is recognised by a range of codes or by its layer. ProcessIce is called directly to keep the
// rest of the hit out of the result.
TEST_F(ObstacleTest, IceLeavesOtherBottomPiecesAlone) {
  const int codes[] = {600, 301, 302, 303, 304};
  for (int code : codes) {
    SCOPED_TRACE(code);
    PieceBoard board(2, 2);
    Element* bottom = board.Place(code, 0, 0);
    ASSERT_NE(bottom, nullptr);
    board.TakeRender();
    ProcessTool::ProcessIce(*board.board, bottom);
    EXPECT_EQ(bottom->color, code);
    EXPECT_EQ(board.board->movingCount(), 0);
    EXPECT_TRUE(board.TakeRenderKinds().empty());
  }
  ProcessTool::ProcessIce(*b.board, nullptr);  // no bottom piece: nothing to do
  EXPECT_EQ(b.board->movingCount(), 0);
}

TEST_F(ObstacleTest, AHitOnAMovingPieceTreatsOnlyTheIceUnderIt) {
  Element* ice = b.Place(200, 1, 1);
  Element* piece = b.Place(2, 1, 1);
  piece->SetMoving(true);
  // The hit still reaches the bottom layer, taking the ice from 200 to 100, but the moving piece
  // above is not removed. With no removal there is also no side damage, which would show up as a
  // queued removal list.
  Hit(*b.board, b.cell(1, 1));
  EXPECT_EQ(ice->color, 100);
  EXPECT_FALSE(piece->removed);
  EXPECT_EQ(b.cell(1, 1).element(), piece);
  EXPECT_TRUE(b.Logic().empty()) << "no damage beside it";
}

TEST_F(ObstacleTest, FishCountsUpByThreeAndStopsAtSeven) {
  Element* fish = b.Place(25, 2, 2);
  std::vector<int> counts;
  for (int i = 0; i < 3; ++i) {
    Hit(*b.board, b.cell(2, 2));
    counts.push_back(fish->FindFishCount);
  }
  // Each hit adds three: 3, then 6, and the third would give 9 but is held at 7. No frames run
  // between the hits because a fish is never out of play.
  EXPECT_EQ(counts, (std::vector<int>{3, 6, 7}));
  EXPECT_EQ(b.board->movingCount(), 0) << "a fish hit is not a busy step";
}

TEST_F(ObstacleTest, ACatIsCountedOnceEvenWhenHitTwice) {
  Target(kCatSlot, 2);
  // A handle is used because its get() turns null once the object is destroyed. A raw pointer
  // could not tell a cat that is still flying from one already deleted.
  const engine::Handle<Element> catHandle(b.Place(24, 2, 2));
  Hit(*b.board, b.cell(2, 2));
  // No frame runs between the two hits, so the second meets a cat that is already being collected.
  // It must neither lower the target again, which would leave 0, nor start a second busy step.
  Hit(*b.board, b.cell(2, 2));
  EXPECT_EQ(Left(kCatSlot), 1);
  EXPECT_EQ(b.board->movingCount(), 1);
  Frames(kBusyFrames);
  EXPECT_EQ(b.cell(2, 2).element(), nullptr);
  EXPECT_NE(catHandle.get(), nullptr) << "the cat's object is left to its flight";
}

TEST_F(ObstacleTest, AJewelIsCollectedOnlyAtTheTailOfItsPath) {
  Target(kJewelSlot, 1);
  auto& bus = testing_support::BusRecorder::Create({MessageDispatcherType::RemoveOneJewel});
  Element* jewel = b.Place(22, 2, 2);
  // Read after the jewel is placed, so the figure includes it. The board's count must hold while
  // the jewel stays put and fall by exactly one when it is collected.
  const int jewels = b.board->JewelNum;
  Hit(*b.board, b.cell(2, 2));
  EXPECT_EQ(b.cell(2, 2).element(), jewel) << "not at a tail: it stays";
  EXPECT_EQ(Left(kJewelSlot), 1);
  EXPECT_EQ(b.board->JewelNum, jewels);

  b.cell(2, 2).isTail = true;
  Hit(*b.board, b.cell(2, 2));
  EXPECT_EQ(b.cell(2, 2).element(), nullptr);
  EXPECT_EQ(Left(kJewelSlot), 0);
  EXPECT_EQ(b.board->JewelNum, jewels - 1);
  EXPECT_EQ(bus.Count(MessageDispatcherType::RemoveOneJewel), 1);

  // Outside the window the bus is not told.
  Element* outside = b.Place(22, 4, 4);
  ASSERT_NE(outside, nullptr);
  b.cell(4, 4).isTail = true;
  // The window's bounds are inclusive, so rows and columns 0 to 3 leave (4,4) out. It is narrowed
  // only after the second jewel is in place, and the jewel is still taken from its cell although
  // no bus message follows.
  b.SetWindow(0, 3, 0, 3);
  ProcessTool::ProcessJewel(*b.board, b.cell(4, 4));
  EXPECT_EQ(b.cell(4, 4).element(), nullptr);
  EXPECT_EQ(bus.Count(MessageDispatcherType::RemoveOneJewel), 1);
}

TEST_F(ObstacleTest, GrassIsLaidOnceAndCountsOnce) {
  Target(kGrassSlot, 5);
  Cell& cell = b.cell(1, 3);
  ProcessTool::ProcessGrass(*b.board, cell);
  // The second call finds the cell already laid and must change nothing: the target goes from 5 to
  // 4 rather than 3, and only one render message is posted.
  ProcessTool::ProcessGrass(*b.board, cell);
  EXPECT_TRUE(cell.isHavaGrass);
  EXPECT_EQ(Left(kGrassSlot), 4);
  std::vector<RC> laid;
  for (const RenderMessageEvent& m : b.TakeRender()) {
    if (m.type != Kind::ProcessGrass) continue;
    const auto& grass = std::get<std::shared_ptr<ProcessGrass>>(m.message);
    EXPECT_EQ(grass->board.get(), b.board);
    laid.emplace_back(grass->row, grass->col);
  }
  EXPECT_EQ(laid, (std::vector<RC>{{1, 3}}));
  EXPECT_EQ(b.board->movingCount(), 0);
}

// The bottom layer holds one piece. A grass-spreading hit on an iced cell breaks a layer of the
// ice; the grass is laid by the first such hit after the last layer has gone, and a vase over
// the cell waits for the ice all along.
TEST_F(ObstacleTest, GrassWaitsUntilTheIceOfItsCellIsGone) {
  enum class Held { Piece, Nothing };
  for (const Held held : {Held::Piece, Held::Nothing}) {
    SCOPED_TRACE(held == Held::Piece ? "a plain piece on the ice" : "nothing on the ice");
    PieceBoard board(4, 3);
    testing_support::HandSteppedLoop loop(*board.loop);
    std::vector<int> targets(LevelData::kTargetSlotCount, 0);
    targets[kGrassSlot] = 5;
    targets[kVaseSlot] = 1;
    board.SetTargets(targets);
    auto left = [&board](int slot) {
      return board.logic->levelData.targetListByCollect[static_cast<std::size_t>(slot)];
    };
    // A 1 x 2 vase over (3,1) and (2,1); only (3,1) is iced, with two layers.
    ASSERT_NE(board.Place(1000000, 3, 1), nullptr);
    // Code 200 is ice with two hits to take, 200 to 100 and 100 to 0. The grass can therefore be
    // laid by the third grass-spreading hit at the earliest.
    Element* ice = board.Place(200, 3, 1);
    const engine::Handle<Element> iceHandle(ice);
    Cell& cell = board.cell(3, 1);
    if (held == Held::Piece) board.Place(3, 3, 1);
    // Later hits find the piece the refill brought.
    auto grassHit = [&] {
      // Clears older render messages first, so that grassMessages, called after the hit, counts
      // only what this hit posted.
      board.TakeRender();
      DealElementTool::RemoveElement(*board.board, cell, false, true, true, std::nullopt, -1, -1,
                                     0.2f, true);
    };
    auto grassMessages = [&board] {
      int n = 0;
      for (const RenderMessageEvent& m : board.TakeRender()) n += m.type == Kind::ProcessGrass;
      return n;
    };

    // Runs twice. With layer at 2 the ice must read 100 after the hit, with layer at 1 it must
    // read 0, and neither hit may lay grass. The second hit finishes the ice, yet grass still has
    // to wait for the next one.
    for (int layer = 2; layer >= 1; --layer) {
      SCOPED_TRACE("ice layers left " + std::to_string(layer));
      grassHit();
      EXPECT_EQ(ice->color, (layer - 1) * 100) << "the ice took the hit";
      EXPECT_FALSE(cell.isHavaGrass);
      EXPECT_EQ(grassMessages(), 0);
      EXPECT_EQ(left(kGrassSlot), 5);
      // This also holds right after the last layer is hit. The vase is counted during the frames
      // that follow, when the ice has finished breaking, and so reads 0 only after the loop.
      EXPECT_EQ(left(kVaseSlot), 1) << "the vase waits for the ice";
      // Waits out the busy step and then the refill, so the next hit meets a cell at rest with a
      // piece in it and not one that is still moving.
      loop.Frames(kBusyFrames + kRefillFrames);
    }
    EXPECT_EQ(iceHandle.get(), nullptr) << "the last layer is gone";
    EXPECT_EQ(cell.bottomElement.get(), nullptr);
    EXPECT_EQ(left(kVaseSlot), 0);

    grassHit();
    EXPECT_TRUE(cell.isHavaGrass);
    EXPECT_EQ(grassMessages(), 1);
    EXPECT_EQ(left(kGrassSlot), 4);
    loop.Frames(kBusyFrames + kRefillFrames);
    EXPECT_EQ(board.board->movingCount(), 0);
  }
}

TEST_F(ObstacleTest, WhiteAndBlackCloudsKeepTheControllersCounts) {
  Target(kCloudSlot, 3);
  Element* white = b.Place(41, 1, 1);
  Element* black = b.Place(43, 3, 3);
  ASSERT_NE(white, nullptr);
  ASSERT_NE(black, nullptr);
  // These counts and the cloud target are set by hand after both clouds are placed, so the checks
  // start from 1, 1 and 3 whatever placing did to them.
  b.logic->currentWhiteCloudNum = 1;
  b.logic->currentBlackCloudNum = 1;
  b.logic->levelData.targetListByCollect[kCloudSlot] = 3;
  const engine::Handle<Element> whiteHandle(white);

  Hit(*b.board, b.cell(1, 1));
  EXPECT_EQ(b.logic->currentWhiteCloudNum, 0);
  EXPECT_TRUE(b.logic->isDestroyWhiteCloud);
  EXPECT_EQ(Left(kCloudSlot), 2);

  // The cloud goes from 43 to 42 and stays. The destroyed flag is raised even so, while the target
  // and the number of black clouds change only on the hit that takes it from 42 to 41.
  Hit(*b.board, b.cell(3, 3));
  EXPECT_TRUE(b.logic->isDestroyBlackCloud);
  EXPECT_EQ(black->color, 42);
  EXPECT_EQ(b.cell(3, 3).element(), black) << "a level-2 cloud dropping a level stays";
  EXPECT_EQ(Left(kCloudSlot), 2) << "a level-2 cloud dropping a level is not collected";
  EXPECT_EQ(b.logic->currentBlackCloudNum, 1);
  EXPECT_EQ(b.board->movingCount(), 1) << "only the white cloud is busy";

  Frames(kBusyFrames);
  // Compares with the old cloud instead of expecting an empty cell, because a refill may already
  // have put a new piece there.
  EXPECT_NE(b.cell(1, 1).element(), white) << "the white cloud has left its cell";
  Hit(*b.board, b.cell(3, 3));
  EXPECT_EQ(Left(kCloudSlot), 1);
  EXPECT_EQ(b.logic->currentBlackCloudNum, 0);
  Frames(kBusyFrames);
  EXPECT_NE(b.cell(3, 3).element(), black) << "the black cloud has left its cell";
  // Both cells were emptied, and each takes a new piece.
  Frames(kRefillFrames);
  for (const RC& at : {RC{1, 1}, RC{3, 3}}) {
    const Element* piece = b.cell(at.first, at.second).element();
    ASSERT_NE(piece, nullptr) << at.first << "," << at.second;
    EXPECT_TRUE(piece->IsStandard()) << at.first << "," << at.second;
    EXPECT_FALSE(piece->moving());
  }
  EXPECT_EQ(b.board->movingCount(), 0);
  EXPECT_NE(whiteHandle.get(), nullptr) << "the render side hides a cloud; its object stays";
}

TEST_F(ObstacleTest, AnOpenChestGivesItsPearlOnlyWhileThePearlsAreWanted) {
  Target(kPearlSlot, 1);
  b.Place(51, 1, 1);
  b.Place(51, 3, 3);
  Hit(*b.board, b.cell(1, 1));
  EXPECT_EQ(Left(kPearlSlot), 0);
  // The second open chest breaks like the first, but the target is already 0 and must not go to
  // -1. Both cells still end up empty.
  Hit(*b.board, b.cell(3, 3));
  EXPECT_EQ(Left(kPearlSlot), 0) << "no pearl is counted past the target";
  Frames(kBusyFrames);
  EXPECT_EQ(b.cell(1, 1).element(), nullptr);
  EXPECT_EQ(b.cell(3, 3).element(), nullptr);
}

TEST_F(ObstacleTest, AChestHitWhileBusyIsLeftAlone) {
  Element* chest = b.Place(52, 2, 2);
  Hit(*b.board, b.cell(2, 2));
  // No frames have run since the hit, so the chest is still showing its opening. Were this second
  // call to count, the code would be 50 and the chest would break without being seen open.
  ProcessTool::ProcessTreasure(*b.board, chest);
  EXPECT_EQ(chest->color, 51);
  EXPECT_EQ(b.board->movingCount(), 1);
}

TEST_F(ObstacleTest, ClearedCoversFreeWhatTheyHeld) {
  Target(kButterflySlot, 1);
  // A butterfly under honey is collected when the honey goes.
  Element* butterfly = b.Place(23, 1, 1);
  // The code 20000 is the last honey level and 10000 the last bramble level, so one hit each
  // clears them. What lies beneath is released only when the busy step ends, which is why the
  // butterfly's target is checked both before and after the frames.
  b.Place(20000, 1, 1);
  // A shell under bramble comes alive.
  Element* shell = b.Place(21, 3, 1);
  b.Place(10000, 3, 1);
  // An empty cell under bramble asks for a piece.
  b.Place(10000, 3, 3);
  b.TakeRender();
  Hit(*b.board, b.cell(1, 1));
  Hit(*b.board, b.cell(3, 1));
  Hit(*b.board, b.cell(3, 3));
  EXPECT_EQ(Left(kButterflySlot), 1) << "collected only once the honey is gone";
  Frames(kBusyFrames);
  EXPECT_EQ(Left(kButterflySlot), 0);
  EXPECT_NE(b.cell(1, 1).element(), butterfly);
  EXPECT_EQ(b.cell(1, 1).topElement.get(), nullptr);
  EXPECT_EQ(b.cell(3, 1).element(), shell);
  EXPECT_EQ(b.cell(3, 1).topElement.get(), nullptr);
  EXPECT_EQ(b.cell(3, 3).topElement.get(), nullptr);
  bool woken = false;
  for (const RenderMessageEvent& m : b.TakeRender()) {
    if (m.type != Kind::ActiveShell) continue;
    const auto& info = std::get<std::shared_ptr<ActiveShellInfo>>(m.message);
    // Each ActiveShell message overwrites the result, so the last one decides. It must name this
    // very shell and switch it on.
    woken = info->element.get() == shell && info->isActive;
  }
  EXPECT_TRUE(woken);
  // The butterfly's cell and the empty one under the bramble take new pieces; the shell stays.
  Frames(kRefillFrames);
  for (const RC& at : {RC{1, 1}, RC{3, 3}}) {
    const Element* piece = b.cell(at.first, at.second).element();
    ASSERT_NE(piece, nullptr) << at.first << "," << at.second;
    EXPECT_TRUE(piece->IsStandard()) << at.first << "," << at.second;
  }
  EXPECT_EQ(b.cell(3, 1).element(), shell);
  EXPECT_EQ(b.board->movingCount(), 0);
}

TEST_F(ObstacleTest, DuringTheBonusABombFreedFromBrambleGoesOff) {
  Element* bomb = b.Place(11, 2, 2);
  b.Place(10000, 2, 2);
  b.logic->SetBombAutoBomb(true);  // after the bomb is made, so it does not go off by itself
  b.TakeRender();
  Hit(*b.board, b.cell(2, 2));
  EXPECT_FALSE(bomb->exploded) << "the bramble takes the hit";
  // The bomb is out of reach until the bramble's busy step ends. Only then does the freed piece go
  // off, without needing another hit.
  Frames(kBusyFrames);
  EXPECT_TRUE(bomb->exploded);
  const auto kinds = b.TakeRenderKinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), Kind::HBombExplode), kinds.end());
}

// ---- Damage beside a removed piece ----------------------------------------------------------

TEST_F(ObstacleTest, OnlyObstaclesThatBreakFromTheSideAreHitBesideARemovedPiece) {
  // A cover takes two codes, since honey and bramble lie on top of a plain piece that has to be
  // placed first.
  struct Side {
    const char* what;
    std::vector<int> codes;  // placed in order on the neighbour above
    bool hit;
  };
  const Side sides[] = {
      {"button", {72}, true},          {"box", {32}, true},
      {"white cloud", {41}, true},     {"black cloud", {42}, true},
      {"honey", {2, 21000}, true},     {"shell", {21}, true},
      {"chest", {52}, true},           {"empty chest", {61}, true},
      {"fish", {25}, true},            {"bramble", {2, 11000}, false},
      {"ice", {200}, false},           {"grass", {600}, false},
      {"jewel", {22}, false},          {"plain piece", {4}, false},
      {"cat", {24}, false},            {"bomb", {13}, false},
  };
  for (const Side& s : sides) {
    SCOPED_TRACE(s.what);
    PieceBoard board(3, 3);
    testing_support::HandSteppedLoop loop(*board.loop);
    for (int code : s.codes) board.Place(code, 2, 1);
    // Called directly on an empty middle cell with no bomb, so a list can come only from the side
    // damage itself. The damage is posted as a removal list and not carried out here, which lets
    // the test read its fields.
    ProcessTool::ProcessRound(*board.board, board.cell(1, 1), std::nullopt);
    const auto lists = loop.Take<RemoveElementListMessage>(LogicMessageType::RemoveElementList);
    ASSERT_EQ(lists.size(), s.hit ? 1u : 0u);
    if (!s.hit) continue;
    const RemoveElementListMessage& m = lists[0];
    ASSERT_EQ(CellsOf(m), (std::vector<RC>{{2, 1}}));
    const ElementRemoveInfo& e = m.list[0];
    EXPECT_FALSE(e.force);
    EXPECT_TRUE(e.showAnim);
    // Side damage must not spread grass, even if the removed piece did.
    EXPECT_FALSE(e.grassFlag);
    EXPECT_FLOAT_EQ(e.delay, 0.1f);
    EXPECT_FALSE(e.bombInfo.has_value());
    EXPECT_EQ(e.ChangeToBomb, -1);
    EXPECT_EQ(e.RemoveFrom, -1);
    EXPECT_TRUE(e.isCollect);
    EXPECT_FLOAT_EQ(m.delayTime, 0.0f);
    EXPECT_FLOAT_EQ(m.delayStartTime, 0.0f);
    EXPECT_EQ(m.removeFromType, -1);
    EXPECT_EQ(m.board.get(), board.board);
  }
}

// The order in hit matters, because the cells are compared as a list: above, below, left, right,
// with the spared ones left out. Above means the higher row number.
struct RoundCase {
  const char* name;
  RC removed;
  std::optional<BombInfo> bomb;
  std::vector<RC> hit;
};

TEST_F(ObstacleTest, ABlastSparesTheNeighboursItReachesItself) {
  using engine::Vector2;
  // Boxes on every cell but the removed one, so every neighbour could take a side hit.
  const RoundCase cases[] = {
      {"no bomb: above, below, left, right", {2, 2}, std::nullopt, {{3, 2}, {1, 2}, {2, 1}, {2, 3}}},
      {"horizontal rocket spares its row", {2, 2}, BombInfo(11, 2), {{3, 2}, {1, 2}}},
      {"vertical rocket spares its column", {2, 2}, BombInfo(12, 2), {{2, 1}, {2, 3}}},
      {"area blast spares its square", {2, 2}, BombInfo(13, Vector2(3, 1), Vector2(1, 3)), {}},
      {"area blast: its edge cell's outer neighbours", {3, 3},
       BombInfo(13, Vector2(3, 1), Vector2(1, 3)), {{4, 3}, {3, 4}}},
      {"none beyond the grid's edge", {0, 0}, std::nullopt, {{1, 0}, {0, 1}}},
  };
  // In the edge case the blast covers rows and columns 1 to 3 and the removed piece is at (3,3).
  // Its neighbours (2,3) and (3,2) lie inside and are hit by the blast itself, so only (4,3) and
  // (3,4) take side damage. Without that rule the inner ones would be hit twice.
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    PieceBoard board(5, 5);
    testing_support::HandSteppedLoop loop(*board.loop);
    for (int r = 0; r < 5; ++r) {
      for (int col = 0; col < 5; ++col) {
        if (RC{r, col} != c.removed) board.Place(34, r, col);
      }
    }
    ProcessTool::ProcessRound(*board.board, board.cell(c.removed.first, c.removed.second), c.bomb);
    const auto lists = loop.Take<RemoveElementListMessage>(LogicMessageType::RemoveElementList);
    // When nothing is left to hit, no message at all may be posted, not one with an empty list.
    if (c.hit.empty()) {
      EXPECT_TRUE(lists.empty());
      continue;
    }
    ASSERT_EQ(lists.size(), 1u) << "one list for all the side hits";
    EXPECT_EQ(CellsOf(lists[0]), c.hit);
  }
}

// ---- Vases ----------------------------------------------------------------------------------

TEST_F(ObstacleTest, VaseCellHasIceOnlyForIceUnderAVase) {
  struct Case {
    const char* what;
    int bottom;  // 0: none
    bool inVase;
    bool held;
  };
  const Case cases[] = {
      {"Ice_0", 100, true, true},         {"Ice_1", 200, true, true},
      {"Ice_2", 300, true, true},         {"grass", 600, true, false},
      {"a belt", 302, true, false},       {"nothing", 0, true, false},
      {"ice outside a vase", 100, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PieceBoard board(2, 2);
    Cell& cell = board.cell(0, 0);
    if (c.bottom != 0) board.Place(c.bottom, 0, 0);
    // The flag is set by hand without placing a vase, so only the cell's flag and its bottom piece
    // can decide the answer.
    cell.isInVase = c.inVase;
    EXPECT_EQ(ProcessTool::VaseCellHasIce(cell), c.held);
  }
  // The last ice layer at 0 while it shows its break holds nothing any more.
  PieceBoard board(2, 2);
  Element* ice = board.Place(100, 0, 0);
  board.cell(0, 0).isInVase = true;
  // No frames follow, so the ice still sits in the bottom layer with code 0. The answer has to
  // come from its code and not from the layer being occupied.
  ProcessTool::ProcessIce(*board.board, ice);
  EXPECT_FALSE(ProcessTool::VaseCellHasIce(board.cell(0, 0)));
}

TEST_F(ObstacleTest, ATallVaseIsCollectedOnceAfterItsLastIceLayerEvenOverGrass) {
  // Two vases are wanted though only one exists, so that collecting it a second time would show as
  // 0 instead of being hidden at the end of the count.
  Target(kVaseSlot, 2);
  // A 2 x 4 vase anchored at (3, 0) covers rows 3 to 0 of columns 0 and 1.
  Element* vase = b.Place(1100000, 3, 0);
  ASSERT_NE(vase, nullptr);
  std::vector<RC> iced;
  for (int r = 0; r <= 3; ++r) {
    for (int col = 0; col <= 1; ++col) {
      if (RC{r, col} == RC{0, 1}) continue;
      b.Place(RC{r, col} == RC{2, 1} ? 200 : 100, r, col);
      iced.emplace_back(r, col);
    }
  }
  b.Place(600, 0, 1);  // grass, laid and never removed
  for (int r = 0; r <= 3; ++r) {
    for (int col = 0; col <= 1; ++col) EXPECT_TRUE(b.cell(r, col).isInVase);
  }
  EXPECT_FALSE(b.cell(3, 2).isInVase);
  b.Place(200, 3, 2);  // ice beside the vase does not hold it

  // (2, 1) has two layers: it is hit once now and once more at the end.
  iced.push_back({2, 1});
  // Seven iced cells plus the second visit to (2,1) make eight hits. After each of the first seven
  // some ice remains, so the vase must stay; only the eighth lowers the target from 2 to 1 and
  // clears lastElement in the anchor cell.
  for (std::size_t i = 0; i < iced.size(); ++i) {
    const auto [r, col] = iced[i];
    SCOPED_TRACE(std::to_string(r) + "," + std::to_string(col));
    ProcessTool::ProcessIce(*b.board, b.cell(r, col).bottomElement.get());
    Frames(kBusyFrames);
    const bool last = i + 1 == iced.size();
    EXPECT_EQ(Left(kVaseSlot), last ? 1 : 2);
    EXPECT_EQ(b.cell(3, 0).lastElement.get() == nullptr, last);
  }
  EXPECT_EQ(b.cell(0, 1).bottomElement->color, 600) << "the grass stays";
  EXPECT_EQ(b.board->movingCount(), 0);
  // Later ice breaking elsewhere does not collect it again.
  ProcessTool::ProcessIce(*b.board, b.cell(3, 2).bottomElement.get());
  ProcessTool::ProcessIce(*b.board, b.cell(3, 2).bottomElement.get());
  Frames(kBusyFrames);
  // Asks for the vase count once more directly. With the vase already gone from its anchor cell,
  // the repeated check must find nothing to collect.
  ProcessTool::GetIceCollectNum(*b.board);
  EXPECT_EQ(Left(kVaseSlot), 1);
}

TEST_F(ObstacleTest, EveryVaseShapeWaitsForTheIceOverItsWholeBlock) {
  struct Shape {
    int code;
    int width, height;
  };
  const Shape shapes[] = {{1000000, 1, 2}, {1100000, 2, 4}, {1200000, 3, 6},
                          {1300000, 2, 1}, {1400000, 4, 2}, {1500000, 6, 3}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.code);
    PieceBoard board(7, 7);
    testing_support::HandSteppedLoop loop(*board.loop);
    std::vector<int> targets(LevelData::kTargetSlotCount, 0);
    targets[kVaseSlot] = 1;
    board.SetTargets(targets);
    board.Place(s.code, 6, 0);
    // Ice on the block's far corner only, and on the cells just outside it.
    const int lowRow = 6 - (s.height - 1);
    // The anchor is the block's top left cell, so it reaches down and to the right. For the 3 x 6
    // vase anchored at (6,0) the far corner is (1,2), and the ice outside lies at (0,2) and (1,3).
    const int lastCol = s.width - 1;
    Element* corner = board.Place(100, lowRow, lastCol);
    if (lowRow > 0) board.Place(100, lowRow - 1, lastCol);
    if (lastCol < 6) board.Place(100, lowRow, lastCol + 1);
    // The first check proves the block reaches as far as its corner. The one after the corner
    // breaks proves it reaches no further, since the ice just outside is still there and must not
    // hold the vase.
    ProcessTool::GetIceCollectNum(*board.board);
    EXPECT_EQ(board.logic->levelData.targetListByCollect[kVaseSlot], 1) << "the corner holds it";
    ProcessTool::ProcessIce(*board.board, corner);
    loop.Frames(kBusyFrames);
    EXPECT_EQ(board.logic->levelData.targetListByCollect[kVaseSlot], 0);
  }
}

// ---- Button chains --------------------------------------------------------------------------

TEST_F(ObstacleTest, ABreakingButtonMarksEachTouchingButtonInAListOfItsOwn) {
  // Code 71 is one hit from breaking, so a single hit starts the chain. The neighbours have higher
  // levels to show that they are chained whatever their own level.
  b.Place(71, 2, 2);
  Element* left = b.Place(73, 2, 1);
  Element* up = b.Place(72, 3, 2);
  Element* marked = b.Place(74, 1, 2);
  marked->isReadyToRemove = true;  // already on its way
  b.Place(72, 3, 3);               // touches a chained button, not the broken one
  b.Place(1, 2, 3);
  Hit(*b.board, b.cell(2, 2));
  // The lists stay queued, so only the first link of the chain is seen. The button at (3,3)
  // touches (3,2), which has not broken yet, and must therefore still be unmarked.
  auto lists = TakeLists();
  ASSERT_EQ(lists.size(), 2u);
  std::vector<RC> chained;
  for (const RemoveElementListMessage& m : lists) {
    ASSERT_EQ(m.list.size(), 1u);
    chained.push_back(CellsOf(m)[0]);
    const ElementRemoveInfo& e = m.list[0];
    EXPECT_FLOAT_EQ(e.delay, 0.2f);
    EXPECT_FALSE(e.force);
    EXPECT_FALSE(e.grassFlag);
    EXPECT_FLOAT_EQ(m.delayTime, 0.05f);
    EXPECT_FLOAT_EQ(m.delayStartTime, 0.0f);
    EXPECT_EQ(m.removeFromType, -1);
  }
  std::sort(chained.begin(), chained.end());
  EXPECT_EQ(chained, (std::vector<RC>{{2, 1}, {3, 2}}));
  EXPECT_TRUE(left->isReadyToRemove);
  EXPECT_TRUE(up->isReadyToRemove);
  // The mark on the cell is what lets the queued hit break the neighbour outright: below, the
  // button at 73 goes to 70 in one hit and not to 72.
  EXPECT_TRUE(b.cell(2, 1).DestroyBlock);
  EXPECT_TRUE(b.cell(3, 2).DestroyBlock);
  EXPECT_FALSE(b.cell(1, 2).DestroyBlock);
  EXPECT_FALSE(b.cell(3, 3).DestroyBlock);

  // A marked button breaks outright, whatever its level.
  Hit(*b.board, b.cell(2, 1));
  EXPECT_EQ(left->color, 70);
  EXPECT_FALSE(b.cell(2, 1).DestroyBlock);
}

TEST_F(ObstacleTest, AButtonThatSurvivesAHitStartsNoChain) {
  b.Place(72, 2, 2);
  b.Place(71, 2, 1);
  // The hit takes the button from 72 to 71. A chain starts only on the step to 70, so the
  // neighbour stays out of it even though it is itself one hit from breaking.
  Hit(*b.board, b.cell(2, 2));
  EXPECT_TRUE(TakeLists().empty());
}

TEST_F(ObstacleTest, ABreakingButtonHidesItsRopes) {
  Element* one = b.Place(71, 2, 2);
  Element* two = b.Place(71, 2, 3);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  // Ropes join touching buttons; the factory ties them as the second button is made.
  engine::GameObject* rope = one->RightXian.get() != nullptr ? one->RightXian.get()
                                                             : two->LeftXian.get();
  ASSERT_NE(rope, nullptr);
  ASSERT_TRUE(rope->activeSelf());
  // Only the right button is hit. The left one still stands, as its chained hit is merely queued,
  // and the rope between them must be hidden all the same, whichever button holds it.
  Hit(*b.board, b.cell(2, 3));
  EXPECT_FALSE(rope->activeSelf());
}

// The whole frame loop: removal lists are handled as in a level.
class ObstacleLoopTest : public testing_support::EngineFixture {
 protected:
  // Frames of 1/60 s until the board has been still for a while.
  void Settle() {
    // Counts idle frames in a row and starts over on any busy one, so a short lull between two
    // delayed steps does not pass for rest. It needs 60 in a row and gives up after 600 frames.
    int still = 0;
    for (int i = 0; i < 600 && still < 60; ++i) {
      Step();
      const bool idle = b.board->movingCount() == 0 && b.Logic().empty();
      still = idle ? still + 1 : 0;
    }
    // A failed ASSERT here returns only from this helper; the calling test is marked as failed but
    // goes on running.
    ASSERT_GE(still, 60) << "the board came to rest";
  }

  PieceBoard b{5, 7};
};

TEST_F(ObstacleLoopTest, ATouchingGroupOfButtonsFallsOneAfterAnotherAndNothingBeyond) {
  // Group A: a line from (2,0) to (2,3), whose end turns up to (3,3). Group B: (2,5) and (2,6),
  // apart from A by a plain piece.
  const std::vector<RC> groupA = {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 3}};
  const std::vector<RC> groupB = {{2, 5}, {2, 6}};
  // The first button needs one hit, the others would need four ordinary ones. As only one hit is
  // made, the rest can fall only through the marks the chain sets on their cells.
  for (const RC& at : groupA) b.Place(at == RC{2, 0} ? 71 : 74, at.first, at.second);
  for (const RC& at : groupB) b.Place(71, at.first, at.second);
  b.Place(1, 2, 4);
  std::map<RC, engine::Handle<Element>> pieces;
  for (const RC& at : groupA) pieces[at] = b.cell(at.first, at.second).element();
  std::map<RC, int> brokeAt;
  Hit(*b.board, b.cell(2, 0));
  for (int frame = 0; frame < 600; ++frame) {
    for (const RC& at : groupA) {
      // Records the first frame on which each button is seen at 70 or below. Looking before every
      // step matters, because a broken button's object is destroyed later and its handle then
      // gives null. The button that is hit directly gets frame 0.
      const Element* piece = pieces[at].get();
      if (!brokeAt.count(at) && piece != nullptr && piece->color <= 70) brokeAt[at] = frame;
    }
    Step();
  }
  ASSERT_EQ(brokeAt.size(), groupA.size()) << "the whole group broke";
  for (std::size_t i = 1; i < groupA.size(); ++i) {
    EXPECT_GT(brokeAt[groupA[i]], brokeAt[groupA[i - 1]])
        << groupA[i].first << "," << groupA[i].second << " breaks after the button before it";
  }
  // One step after another at an even pace, and all within a second.
  const int first = brokeAt[groupA[1]] - brokeAt[groupA[0]];
  // The gap between the first two buttons is the yardstick. Each link must take the same number of
  // frames, also around the corner from (2,3) to (3,3).
  for (std::size_t i = 2; i < groupA.size(); ++i) {
    EXPECT_EQ(brokeAt[groupA[i]] - brokeAt[groupA[i - 1]], first);
  }
  EXPECT_LE(brokeAt[groupA.back()] - brokeAt[groupA.front()], 60);
  Settle();
  // Each broken button's object is gone and its cell has been refilled.
  for (const auto& [at, button] : pieces) EXPECT_EQ(button.get(), nullptr);
  for (const RC& at : groupA) {
    const Element* piece = b.cell(at.first, at.second).element();
    ASSERT_NE(piece, nullptr) << at.first << "," << at.second;
    EXPECT_TRUE(piece->IsStandard()) << at.first << "," << at.second;
  }
  for (const RC& at : groupB) {
    const Element* piece = b.cell(at.first, at.second).element();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->color, 71) << "the other group is untouched";
    EXPECT_FALSE(piece->isReadyToRemove);
  }
  EXPECT_FALSE(log.Contains("Error"));
}

TEST_F(ObstacleLoopTest, ARocketHitsABoxInItsRowOnceAndOneAboveItsRowOnceFromTheSide) {
  // Gives 1, 3, 1, 3 and so on along the row, so no neighbours match and nothing but the rocket
  // removes them.
  for (int col = 0; col < 7; ++col) b.Place(1 + col % 2 * 2, 2, col);
  b.Place(35, 2, 5);  // in the rocket's row, between two plain pieces
  b.Place(35, 3, 2);  // above a plain piece of the row
  b.Place(35, 4, 2);  // two rows up: nothing reaches it
  DealElementTool::RemoveRow(*b.board, 2, 0, false, -1);
  Settle();
  // Exactly 34 means one hit. The box in the row has a removed piece on either side, and if those
  // also did side damage it would read less. The box at (4,2) touches only another box, which is
  // hit but not removed.
  EXPECT_EQ(b.cell(2, 5).element()->color, 34);
  EXPECT_EQ(b.cell(3, 2).element()->color, 34);
  EXPECT_EQ(b.cell(4, 2).element()->color, 35);
}

TEST_F(ObstacleLoopTest, AnAreaBlastHitsABoxInsideOnceAndOneOutsideFromTheSide) {
  // The colour depends on row plus column, so pieces next to each other always differ, across and
  // upwards, and the board starts without matches.
  for (int r = 0; r < 5; ++r) {
    for (int col = 0; col < 7; ++col) b.Place(1 + (r + col) % 3, r, col);
  }
  b.Place(35, 2, 4);  // on the blast's right edge
  b.Place(35, 1, 5);  // just outside, beside a blasted piece
  // Refills whose cascade reached a box would hit it again; with this seed none does, so the
  // counts are the blast's own.
  engine::Random::InitState(1);
  engine::Random::SetGeneratorSeed(1);
  DealElementTool::RemoveArea(*b.board, 2, 2, 5, false);
  Settle();
  EXPECT_EQ(b.cell(2, 4).element()->color, 34);
  EXPECT_EQ(b.cell(1, 5).element()->color, 34);
}

// ---- Cloud growth ---------------------------------------------------------------------------

void Seed(int seed) {
  // The seed goes in through both calls, so a draw repeats whichever of the two sources it comes
  // from.
  engine::Random::InitState(seed);
  engine::Random::SetGeneratorSeed(static_cast<uint32_t>(seed));
}

TEST_F(ObstacleTest, AWhiteCloudGrowsIntoAPlainPieceBesideIt) {
  // Cloud at (2,2); beside it two plain pieces, a bomb, a plain piece under bramble and a box.
  b.Place(41, 2, 2);
  Element* left = b.Place(3, 2, 1);
  Element* right = b.Place(5, 2, 3);
  b.Place(12, 3, 2);
  b.Place(4, 1, 2);
  b.Place(10000, 1, 2);
  b.Place(33, 4, 4);
  std::map<Element*, int> chosen;
  // Forty seeds give both candidates ample chance to be picked, and each seed is played twice to
  // show that the choice depends on nothing but the random state.
  for (int seed = 1; seed <= 40; ++seed) {
    Seed(seed);
    Element* target = ProcessTool::GetWhiteCloudTarget(*b.board);
    ++chosen[target];
    Seed(seed);
    EXPECT_EQ(ProcessTool::GetWhiteCloudTarget(*b.board), target) << "a seed replays its choice";
  }
  // Must come before the two lookups below, because operator[] on a map adds a missing key. A null
  // result would also be counted here as a third entry.
  EXPECT_EQ(chosen.size(), 2u) << "only the two free plain pieces";
  EXPECT_GT(chosen[left], 0);
  EXPECT_GT(chosen[right], 0);
}

TEST_F(ObstacleTest, AWhiteCloudGrowsIntoABombOnlyWithoutPlainPiecesAndIntoNothingWithout) {
  b.Place(41, 2, 2);
  Element* bomb = b.Place(13, 2, 1);
  b.Place(33, 2, 3);
  Seed(3);
  EXPECT_EQ(ProcessTool::GetWhiteCloudTarget(*b.board), bomb);
  // Takes the bomb away, which leaves the cloud with a box and empty cells beside it. None of
  // these can be grown into, so the answer is null.
  b.cell(2, 1).Setelement(nullptr);
  EXPECT_EQ(ProcessTool::GetWhiteCloudTarget(*b.board), nullptr);
  // Clouds outside the window do not grow.
  b.Place(2, 2, 1);
  // Rows 3 to 4 leave out the cloud at row 2. A plain piece was put back beside it first, so the
  // null answer is due to the window and not to a lack of candidates.
  b.SetWindow(3, 4, 0, 4);
  EXPECT_EQ(ProcessTool::GetWhiteCloudTarget(*b.board), nullptr);
}

TEST_F(ObstacleTest, APieceBesideTwoWhiteCloudsIsTwiceAsLikelyToBeGrownInto) {
  PieceBoard board(2, 3);
  board.Place(41, 1, 0);
  Element* between = board.Place(2, 1, 1);
  board.Place(41, 1, 2);
  Element* under = board.Place(3, 0, 0);
  board.Place(12, 0, 2);
  board.Place(33, 0, 1);
  int betweenCount = 0;
  int underCount = 0;
  const int draws = 3000;
  for (int seed = 0; seed < draws; ++seed) {
    Seed(seed);
    // The left cloud offers the pieces at (1,1) and (0,0), the right one only (1,1), as the bomb
    // below it does not count while plain pieces exist. That makes three equal entries, two of
    // them for the middle piece, hence the expected share of 2/3.
    const Element* target = ProcessTool::GetWhiteCloudTarget(*board.board);
    betweenCount += target == between ? 1 : 0;
    underCount += target == under ? 1 : 0;
  }
  EXPECT_EQ(betweenCount + underCount, draws);
  // With 3000 draws the share would typically stray by about 0.009, so 0.05 is wide enough for
  // chance yet far from the 0.5 that listing each piece once would give. The seeds are fixed, so
  // the result is the same on each run.
  EXPECT_NEAR(static_cast<double>(betweenCount) / draws, 2.0 / 3.0, 0.05);
}

TEST_F(ObstacleTest, BlackCloudsGrowTheirLevelOneCloudsFirst) {
  struct Case {
    const char* name;
    std::vector<RC> levelOne;
    std::vector<RC> levelTwo;
    std::vector<RC> plain;
    std::size_t expectedClouds;  // level-1 clouds leading the list
    std::vector<RC> expectedPlain;  // the plain pieces after them, in any order
  };
  const Case cases[] = {
      {"two level-1 clouds: just those", {{0, 0}, {4, 4}}, {{2, 2}}, {{2, 1}, {2, 3}}, 2, {}},
      {"one level-1 cloud, then pieces beside the level-2 clouds", {{0, 0}}, {{2, 2}},
       {{0, 1}, {2, 1}, {2, 3}, {3, 2}}, 1, {{2, 1}, {2, 3}, {3, 2}}},
      {"a piece beside two level-2 clouds is listed twice", {}, {{2, 1}, {2, 3}},
       {{2, 2}, {1, 1}}, 0, {{1, 1}, {2, 2}, {2, 2}}},
  };
  // In the second case the level-1 cloud at (0,0) comes first, followed by the three pieces around
  // the level-2 cloud at (2,2). The piece at (0,1) is left out because it touches only the level-1
  // cloud. In the third case (2,2) lies between both level-2 clouds and so appears twice.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PieceBoard board(5, 5);
    std::map<const Element*, RC> where;
    // Remembers where each piece was placed, so the returned pointers can be turned back into
    // cells. A piece that was not expected, such as a level-2 cloud, makes where.at throw below.
    for (const RC& at : c.levelOne) where[board.Place(42, at.first, at.second)] = at;
    for (const RC& at : c.levelTwo) board.Place(43, at.first, at.second);
    for (const RC& at : c.plain) where[board.Place(4, at.first, at.second)] = at;
    Seed(11);
    const std::vector<Element*> list = ProcessTool::GetBlackCloudTarget(*board.board);
    ASSERT_EQ(list.size(), c.expectedClouds + c.expectedPlain.size());
    std::vector<RC> clouds;
    std::vector<RC> plain;
    for (std::size_t i = 0; i < list.size(); ++i) {
      (i < c.expectedClouds ? clouds : plain).push_back(where.at(list[i]));
      EXPECT_EQ(list[i]->color, i < c.expectedClouds ? 42 : 4);
    }
    // The order within each group may depend on the seed, so both are sorted before comparing. The
    // order between the groups, clouds first, is checked by the loop above.
    std::sort(clouds.begin(), clouds.end());
    std::sort(plain.begin(), plain.end());
    EXPECT_EQ(clouds, c.levelOne);
    EXPECT_EQ(plain, c.expectedPlain);
    Seed(11);
    EXPECT_EQ(ProcessTool::GetBlackCloudTarget(*board.board), list) << "a seed replays the list";
  }
}

TEST_F(ObstacleTest, NoBlackCloudIsLoggedAsAnError) {
  b.Place(4, 2, 2);
  EXPECT_TRUE(ProcessTool::GetBlackCloudTarget(*b.board).empty());
  EXPECT_TRUE(log.Contains("场上没有乌云！"));
}

// ---- Chests opening and closing -------------------------------------------------------------

// What the level controller does with the chests at the end of each counted move.
void EndOfMove(Board& board) {
  // Closing takes two calls. The first finds isCanClose false and only sets it, the second finds
  // it true and upgrades the chest, from 51 to 52 for an open one. This is what gives the player
  // one full move to hit an open chest.
  for (Cell* cell : ProcessTool::GetTreasures(board)) {
    Element* chest = cell->element();
    if (chest->isCanClose) {
      chest->Upgrade();
    } else {
      chest->isCanClose = true;
    }
  }
}

TEST_F(ObstacleTest, GetTreasuresListsTheWindowsChestsColumnByColumnBottomUp) {
  b.Place(52, 3, 0);
  b.Place(61, 1, 0);
  b.Place(51, 0, 2);
  b.Place(62, 4, 4);
  b.Place(33, 2, 2);
  // The window stops at row 3, which shuts out the chest at (4,4), while row 3 itself still
  // counts. Open, closed and empty chests are all listed, and the box at (2,2) is not.
  b.SetWindow(0, 3, 0, 4);
  std::vector<RC> found;
  for (const Cell* cell : ProcessTool::GetTreasures(*b.board)) found.emplace_back(cell->row, cell->col);
  EXPECT_EQ(found, (std::vector<RC>{{1, 0}, {3, 0}, {0, 2}}));
}

TEST_F(ObstacleTest, AnOpenedChestClosesAgainAtTheEndOfTheFollowingMove) {
  Element* chest = b.Place(52, 2, 2);
  EXPECT_FALSE(chest->isCanClose);
  b.TakeRender();

  // Move 1: the hit opens the chest and the render side shows it opening.
  Hit(*b.board, b.cell(2, 2));
  EXPECT_EQ(chest->color, 51);
  chest->isCanClose = true;  // as if an earlier move had left it closable
  // The flag is cleared when the render side handles the opening message, not by the hit. Without
  // this step the flag set above would still be true and the next EndOfMove would close the chest
  // in the very move it opened.
  b.render->RenderUpdate();
  EXPECT_FALSE(chest->isCanClose);
  Frames(kBusyFrames);
  EXPECT_FALSE(chest->removed);
  EXPECT_EQ(b.cell(2, 2).element(), chest);
  EndOfMove(*b.board);
  EXPECT_EQ(chest->color, 51) << "still open after the move it opened in";
  EXPECT_TRUE(chest->isCanClose);

  // Move 2 (no hit): it closes.
  b.TakeRender();
  EndOfMove(*b.board);
  EXPECT_EQ(chest->color, 52);
  const auto kinds = b.TakeRenderKinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), Kind::UpgradeTreasure), kinds.end());

  // A chest hit again in the following move stays open through it.
  Hit(*b.board, b.cell(2, 2));
  // Showing the chest open clears the flag again, so the following EndOfMove only sets it and the
  // code stays at 51.
  b.render->RenderUpdate();
  Frames(kBusyFrames);
  EndOfMove(*b.board);
  EXPECT_EQ(chest->color, 51);
}

// ---- Connected buttons --------------------------------------------------------------------

TEST_F(ObstacleTest, GetSameTypeCellNeighborGathersTheConnectedButtonsOnce) {
  // A ring of buttons around (2,2) with a tail to (4,2); (0,0) stands apart.
  const std::vector<RC> group = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {4, 2}};
  for (const RC& at : group) b.Place(71, at.first, at.second);
  b.Place(71, 0, 0);
  Element* removed = b.Place(71, 4, 3);  // touches the group, but is already going
  // A piece already flagged as removed must be skipped although it touches two buttons of the
  // group, or it would be marked and handled a second time.
  removed->removed = true;
  b.Place(2, 2, 2);
  std::vector<RC> found;
  // The search starts from a cell that holds a plain piece, so it looks at what surrounds the
  // start and not at the start itself. In a ring each button can be reached from two sides, which
  // is where repeats would come from.
  for (const Cell* cell : ProcessTool::GetSameTypeCellNeighbor(*b.board, b.cell(2, 2))) {
    found.emplace_back(cell->row, cell->col);
    EXPECT_TRUE(cell->DestroyBlock);
    EXPECT_TRUE(cell->element()->isReadyToRemove);
  }
  std::vector<RC> sorted = found;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "no repeats";
  EXPECT_EQ(sorted, group);
  // The first four entries must be the buttons touching the start cell, with those further out
  // after them. The corners at (1,1), (1,3), (3,1) and (3,3) touch it only diagonally and so
  // belong to the later ones.
  std::vector<RC> direct(found.begin(), found.begin() + 4);
  std::sort(direct.begin(), direct.end());
  EXPECT_EQ(direct, (std::vector<RC>{{1, 2}, {2, 1}, {2, 3}, {3, 2}})) << "the touching ones first";
  EXPECT_FALSE(b.cell(0, 0).DestroyBlock);
}

}  // namespace
}  // namespace game
