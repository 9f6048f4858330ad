// A board cell: what its layers say about it, the flow arrow, and the refill it asks for.
#include "board/Cell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/Board.h"
#include "board/Direction.h"
#include "board/Element.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

// Tests a single Cell on a small scene of an update manager, a board and the cell itself. Tests
// hang pieces on the cell's layers, with kind and current code set separately, and then read its
// answers. Setelement does more than store a piece: clearing it on an active cell queues a refill
// item with the update manager, and Step runs the frames that carry the item to its end.
class CellTest : public testing_support::EngineFixture {
 protected:
  CellTest() {
    loop = &engine::GameObject::Create("InitGame").AddComponent<UpdateManager>();
    board = &engine::GameObject::Create("Board").AddComponent<Board>();
    cell = &engine::GameObject::Create("bg_0_0").AddComponent<Cell>();
    cell->board = board;
  }

  // A piece with the given kind and current code.
  static Element* Piece(int type, int color) {
    // Kind and code are separate on purpose: a worn or changed piece keeps its kind while its code
    // moves, and the cell's queries differ in which of the two they read. Being static, this can
    // also be called from lambdas that capture nothing.
    Element& e = engine::GameObject::Create("elem").AddComponent<Element>();
    e.SetType(type);
    e.color = color;
    return &e;
  }
  static Element* Piece(int code) { return Piece(code, code); }

  // Counts the waiting work items, which is how the refill tests see that a refill was asked for
  // or has ended.
  std::size_t PendingItems() const { return loop->UpdateList.size(); }

  // Plain pointers to components that live on their game objects. Once a test destroys an object,
  // its pointer here must not be used again.
  UpdateManager* loop = nullptr;
  Board* board = nullptr;
  Cell* cell = nullptr;
};

using Query = bool (Cell::*)() const;

// One row of the query table: setUp dresses a new cell, query names the Cell method to call, and
// name labels a failure.
struct LayerCase {
  const char* name;
  std::function<void(Cell&)> setUp;
  Query query;
  bool expected;
};

TEST_F(CellTest, AnswersFromItsLayers) {
  // The inner lambda copies type, color and removed, because it runs later, when this call's
  // parameters no longer exist.
  const auto middle = [](int type, int color, bool removed = false) {
    return [=](Cell& c) {
      Element* e = Piece(type, color);
      e->removed = removed;
      c.Setelement(e);
    };
  };
  const auto top = [](int code) { return [=](Cell& c) { c.topElement = Piece(code); }; };
  const auto bottom = [](int code) { return [=](Cell& c) { c.bottomElement = Piece(code); }; };
  const auto last = [](int code) { return [=](Cell& c) { c.lastElement = Piece(code); }; };
  const auto nothing = [](Cell&) {};
  // The pairs with unequal numbers show which value a query reads. Kind 71 with code 70 is a
  // button to isButton but not to HaveButton, and kind 35 with code 30 still blocks, so blocking
  // by a box goes by kind. Honey goes by code: 20000 worn to 19999 no longer counts.
  const LayerCase cases[] = {
      {"plain piece is open", middle(3, 3), &Cell::Blocked, false},
      {"no piece is open", nothing, &Cell::Blocked, false},
      {"hole is blocked", [](Cell& c) { c.empty = true; }, &Cell::Blocked, true},
      {"template block", [](Cell& c) { c.isBlocked = true; }, &Cell::Blocked, true},
      {"any top layer blocks", top(20000), &Cell::Blocked, true},
      {"button blocks", middle(72, 72), &Cell::Blocked, true},
      {"box blocks by kind", middle(35, 30), &Cell::Blocked, true},
      {"cat blocks", middle(24, 24), &Cell::Blocked, true},
      {"fish blocks", middle(25, 25), &Cell::Blocked, true},
      {"white cloud blocks", middle(41, 41), &Cell::Blocked, true},
      {"removed white cloud does not", middle(41, 41, true), &Cell::Blocked, false},
      {"black cloud blocks", middle(42, 43), &Cell::Blocked, true},
      {"removed black cloud does not", middle(42, 42, true), &Cell::Blocked, false},
      {"butterfly blocks", middle(23, 23), &Cell::Blocked, true},
      {"treasure does not block", middle(52, 52), &Cell::Blocked, false},
      {"ice does not block", bottom(300), &Cell::Blocked, false},
      {"button by kind", middle(71, 70), &Cell::isButton, true},
      {"button by code", middle(71, 70), &Cell::HaveButton, false},
      {"box by kind", middle(31, 30), &Cell::isBox, true},
      {"box by code", middle(31, 30), &Cell::HaveBox, false},
      {"box code", middle(33, 33), &Cell::HaveBox, true},
      {"treasure kinds", middle(61, 60), &Cell::isTreasure, true},
      {"treasure codes", middle(62, 62), &Cell::HaveTreasure, true},
      {"no treasure in 53", middle(53, 53), &Cell::isTreasure, false},
      {"shell", middle(21, 21), &Cell::HaveShell, true},
      {"removed shell", middle(21, 21, true), &Cell::HaveShell, false},
      {"jewel", middle(22, 22), &Cell::HaveJewel, true},
      {"butterfly", middle(23, 23), &Cell::HaveButterfly, true},
      {"honey", top(24000), &Cell::HaveHoney, true},
      {"worn honey", [](Cell& c) { c.topElement = Piece(20000, 19999); }, &Cell::HaveHoney, false},
      {"bramble", top(13000), &Cell::HaveBramble, true},
      {"honey is no bramble", top(20000), &Cell::HaveBramble, false},
      {"ice", bottom(100), &Cell::HaveIce, true},
      {"grass is no ice", bottom(600), &Cell::HaveIce, false},
      {"vase", last(1500000), &Cell::HaveVase, true},
      {"grass flag", [](Cell& c) { c.isHavaGrass = true; }, &Cell::HaveGrass, true},
  };
  for (const LayerCase& c : cases) {
    // A new cell for each row keeps layers and flags of earlier rows from leaking in. It has no
    // board set, so these queries have to work without one.
    Cell& subject = engine::GameObject::Create("bg").AddComponent<Cell>();
    c.setUp(subject);
    // The inner brackets are required, because a call binds tighter than the .* operator.
    EXPECT_EQ((subject.*c.query)(), c.expected) << c.name;
  }
}

TEST_F(CellTest, ColourIsThePiecesCodeOrZero) {
  EXPECT_EQ(cell->GetColor(), 0);
  cell->Setelement(Piece(12, 12));
  EXPECT_EQ(cell->GetColor(), 12);
  // Kind 10 with code -1 shows that the code is returned as it stands, negative values included,
  // and not the kind.
  cell->Setelement(Piece(10, -1));  // a bomb made by the rules
  EXPECT_EQ(cell->GetColor(), -1);
  // The piece is still held here, so the hole flag takes precedence over it, both for the colour
  // and for blocking.
  cell->empty = true;  // a hole
  EXPECT_EQ(cell->GetColor(), 0);
  EXPECT_TRUE(cell->Blocked());
}

// The test never resets the cell's layer fields. They must notice by themselves that the object is
// gone, otherwise the cell would stay blocked by a destroyed top piece.
TEST_F(CellTest, ALayerWhosePieceIsDestroyedReadsAsGone) {
  Element* piece = Piece(5);
  cell->Setelement(piece);
  cell->topElement = Piece(10000);
  EXPECT_TRUE(cell->Blocked());
  engine::Object::DestroyImmediate(&cell->topElement->gameObject());
  engine::Object::DestroyImmediate(&piece->gameObject());
  EXPECT_EQ(cell->element(), nullptr);
  EXPECT_FALSE(cell->Blocked());
  EXPECT_EQ(cell->GetColor(), 0);
}

// The limit comes from the kind, not from the code alone: 10000 for brambles and 20000 for honey.
// Kind 24000 at code 20000 still has its last level, while at 19999 it is clear, even though 19999
// would be above the bramble limit. A cell without a top piece counts as clear.
TEST_F(CellTest, TopLayerIsClearOnceWornBelowItsKind) {
  EXPECT_TRUE(cell->isTopElementClear());
  const struct {
    int type, color;
    bool clear;
  } cases[] = {{12000, 9000, true},   {12000, 10000, false}, {10000, 9999, true},
               {24000, 20000, false}, {24000, 19999, true},  {20000, 19000, true}};
  for (const auto& c : cases) {
    cell->topElement = Piece(c.type, c.color);
    EXPECT_EQ(cell->isTopElementClear(), c.clear) << c.type << "/" << c.color;
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(CellTest, AnyOtherTopLayerIsNotClearAndLogsItsKind) {
  cell->topElement = Piece(-2);  // a port marker
  EXPECT_FALSE(cell->isTopElementClear());
  EXPECT_TRUE(log.Contains("Battle : Current Element Type is Row"));
}

// The result is 1 when this cell is heavier and 0 otherwise, so 0 covers both equal and lighter.
// With 301 against 300 one direction gives 1 and the other 0; a caller can't read 0 as equality.
TEST_F(CellTest, ComparesByWeightNeverNegative) {
  Cell& other = engine::GameObject::Create("bg_0_1").AddComponent<Cell>();
  cell->totalWeight = 300;
  other.totalWeight = 300;
  EXPECT_EQ(cell->CompareTo(other), 0);
  EXPECT_EQ(other.CompareTo(*cell), 0);
  cell->totalWeight = 301;
  EXPECT_EQ(cell->CompareTo(other), 1);
  EXPECT_EQ(other.CompareTo(*cell), 0);
}

TEST_F(CellTest, FlowDirectionTurnsTheArrow) {
  engine::GameObject& arrow = engine::GameObject::Create("DirTip");
  cell->DirTip = &arrow;
  const struct {
    Direction direction;
    float z;
  } turns[] = {{Direction::Left, -90.0f}, {Direction::Right, 90.0f}, {Direction::Up, 180.0f},
               {Direction::Down, 0.0f}};
  // Down comes last in the table and leaves the arrow at 0 degrees, which the diagonal check after
  // the loop relies on.
  for (const auto& t : turns) {
    cell->SetpathDirection(static_cast<int>(t.direction));
    EXPECT_EQ(cell->GetDirection(), static_cast<int>(t.direction));
    const engine::Quaternion expected = engine::Quaternion::Euler({0.0f, 0.0f, t.z});
    // Compares rotations by the angle between them, so -90 and 270 degrees count as the same turn.
    EXPECT_NEAR(engine::Quaternion::Angle(arrow.transform().localRotation(), expected), 0.0f, 0.01f)
        << static_cast<int>(t.direction);
  }
  // A diagonal is stored but leaves the arrow as it was.
  cell->SetpathDirection(static_cast<int>(Direction::RightUp));
  EXPECT_EQ(cell->GetDirection(), static_cast<int>(Direction::RightUp));
  EXPECT_NEAR(engine::Quaternion::Angle(arrow.transform().localRotation(),
                                        engine::Quaternion::Euler({0.0f, 0.0f, 0.0f})),
              0.0f, 0.01f);
}

// The delay is tested before the frame's time is added. The clock therefore reads 0, 1/60 and 2/60
// s on the three frames, and only the last value exceeds 0.02 s.
TEST_F(CellTest, AnEmptiedCellAsksForItsRefillOnTheThirdFrame) {
  cell->Setelement(Piece(4));
  EXPECT_EQ(PendingItems(), 0u);  // a piece arriving asks for nothing
  cell->Setelement(nullptr);
  ASSERT_EQ(PendingItems(), 1u);
  Step(1, kFrameTime);
  EXPECT_EQ(PendingItems(), 1u);  // clock 0 before the first frame's time
  Step(1, kFrameTime);
  EXPECT_EQ(PendingItems(), 1u);  // 1/60 s is not yet past 0.02 s
  Step(1, kFrameTime);
  EXPECT_EQ(PendingItems(), 0u);  // 2/60 s is: the refill runs and the item ends
}

TEST_F(CellTest, AnInactiveCellStartsNoRefill) {
  cell->Setelement(Piece(4));
  // Must come before the clearing, since the active state matters at the moment the piece is taken
  // away. The piece is still cleared; only the refill is left out.
  cell->gameObject().SetActive(false);
  cell->Setelement(nullptr);
  EXPECT_EQ(PendingItems(), 0u);
  EXPECT_EQ(cell->element(), nullptr);
}

// Clearing a cell that never held a piece queues a refill too. With the cell destroyed, the item
// ends on its first frame instead of waiting out the delay, so it must check that the cell exists
// before using it.
TEST_F(CellTest, ARefillWhoseCellIsGoneEndsQuietly) {
  cell->Setelement(nullptr);
  ASSERT_EQ(PendingItems(), 1u);
  engine::Object::DestroyImmediate(&cell->gameObject());
  Step(1, kFrameTime);
  EXPECT_EQ(PendingItems(), 0u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

}  // namespace
}  // namespace game
