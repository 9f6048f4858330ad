// A piece: the swipe, the double tap, the treasure upgrade, its marks and its hint weight.
#include "board/Element.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <string>
#include <vector>

#include "board/Cell.h"
#include "board/messages/SwitchMessage.h"
#include "core/events/MessageDispatcher.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"

namespace game {
namespace {

using testing_support::PieceBoard;

// Counts the bus messages of one kind.
class BusListener : public engine::Component {
 public:
  // Registers this component itself as the handler. OnMessage ignores the payload, so count is the
  // number of deliveries over all the types passed to this method.
  void Listen(MessageDispatcherType type) {
    MessageDispatcher::Instance().RegisterMessageHandler(type,
                                                         MessageHandler(this, &BusListener::OnMessage));
  }
  void OnMessage(MessageDispatcherType, const BusMessage&) { ++count; }
  int count = 0;
};

class ElementTest : public testing_support::EngineFixture {
 protected:
  // Members are built before the constructor body runs, so b can be used here although it is
  // declared further down.
  ElementTest() { b.logic->isUserCanPlay = true; }

  // The direction of the swap a swipe posted, or none.
  std::vector<Direction> PostedSwaps() const {
    // Reads the posted messages without clearing them, so a caller that swipes more than once has
    // to empty b.Logic() in between. std::get throws if a SwitchElement message carries another
    // payload, which fails the test.
    std::vector<Direction> dirs;
    for (const LogicMessageEvent& m : b.Logic()) {
      if (m.type == LogicMessageType::SwitchElement) {
        dirs.push_back(std::get<std::shared_ptr<SwitchMessage>>(m.message)->dir);
      }
    }
    return dirs;
  }

  // Built after the EngineFixture base and destroyed before it, so the board lives within the
  // lifetime of that base.
  PieceBoard b{9, 9};
};

// A piece in the middle with a plain neighbour on every side.
class SwipeTest : public ElementTest {
 protected:
  // Place takes code, row, column. Rows grow upward, so code 4 at row 5 is the upper neighbour and
  // code 5 at row 3 the lower one. The four neighbours and the piece all have different codes.
  SwipeTest() {
    piece = b.Place(1, 4, 4);
    b.Place(2, 4, 3);
    b.Place(3, 4, 5);
    b.Place(4, 5, 4);
    b.Place(5, 3, 4);
  }
  Element* piece = nullptr;
};

// dir is read only when posts is true; the rows that expect no swap carry Mix as a filler.
struct SwipeCase {
  const char* name;
  // The sign is opposite to the movement: a positive x means the pointer went left, a positive y
  // that it went down.
  engine::Vector3 delta;  // pointer start minus pointer now
  bool posts;
  Direction dir;
};

// The longer of the x and y parts picks the direction, provided the whole length is over 0.1.
// {0.5, 0.1} therefore gives Left. {-0.4, -0.4} is about 0.57 long but neither part is longer, so
// nothing is posted, and {0, 0, 0.5} is long enough yet has no x or y to choose from.
TEST_F(SwipeTest, DirectionOfASwipe) {
  const SwipeCase cases[] = {
      {"pointer moved left", {0.5f, 0.1f, 0}, true, Direction::Left},
      {"pointer moved right", {-0.5f, 0.2f, 0}, true, Direction::Right},
      {"pointer moved down", {0.1f, 0.5f, 0}, true, Direction::Down},
      {"pointer moved up", {-0.2f, -0.5f, 0}, true, Direction::Up},
      {"z counts toward the length only", {0.0f, 0.0f, 0.5f}, false, Direction::Mix},
      {"length exactly 0.1", {0.1f, 0.0f, 0}, false, Direction::Mix},
      {"length 0.11 on the diagonal", {0.0778f, 0.0778f, 0}, false, Direction::Mix},
      {"long diagonal", {-0.4f, -0.4f, 0}, false, Direction::Mix},
  };
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one board. Without this the swaps of earlier rows would still be in the list,
    // and both the size check and the index 0 below would be wrong.
    b.Logic().clear();
    // No frame is stepped between rows, and the expected neighbour is looked up around row 4, col
    // 4 each time, so the piece has to stay where the fixture put it.
    piece->ProcessDrag(c.delta);
    const std::vector<Direction> swaps = PostedSwaps();
    if (!c.posts) {
      EXPECT_TRUE(swaps.empty());
      continue;
    }
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(swaps[0], c.dir);
    // Index 0 needs the swap to be the first message the drag posts, not merely the only swap
    // among several messages.
    const SwitchMessage message = *std::get<std::shared_ptr<SwitchMessage>>(b.Logic()[0].message);
    EXPECT_EQ(message.element1.get(), piece);
    EXPECT_EQ(message.element2.get(),
              GetHaveElementAndCellTool::GetElement(*b.board, c.dir, 4, 4));
    EXPECT_TRUE(message.checkMatch);
    EXPECT_EQ(message.board.get(), b.board);
  }
}

TEST_F(SwipeTest, SwipeOutOfTheAreaIsRefusedWithANudge) {
  // The window covers rows 0 to 8 and columns 0 to 4. The piece in column 4 is in the last column
  // inside, its right neighbour in column 5 is just beyond.
  b.SetWindow(0, 8, 0, 4);  // the right neighbour lies outside the current area
  // Taken before the drag, because the nudge moves the local position and the end check needs the
  // resting place.
  const engine::Vector3 home = piece->transform().localPosition();
  piece->ProcessDrag({-0.5f, 0, 0});
  EXPECT_TRUE(PostedSwaps().empty());
  auto* collider = piece->GetComponent<engine::BoxCollider2D>();
  // The collider goes off with the refusal and comes back when the nudge is over, so its state
  // tells the test which phase the piece is in.
  EXPECT_FALSE(collider->enabled());
  Step(7);  // nearly all of the 0.125 s out
  EXPECT_GT(piece->transform().localPosition().x, home.x + 0.15f);
  // Fatal on purpose: the position check below only means something once the nudge has ended.
  ASSERT_TRUE(StepUntil([&] { return collider->enabled(); }, 60));
  EXPECT_NEAR(piece->transform().localPosition().x, home.x, 1e-4f);
}

TEST_F(SwipeTest, SwipeOntoAPieceTheHitTestMissesIsRefused) {
  // Only the collider is switched off. The upper neighbour stays on the board, so the grid lookup
  // still finds it and the refusal has to come from the hit test.
  GetHaveElementAndCellTool::GetElement(*b.board, Direction::Up, 4, 4)
      ->GetComponent<engine::BoxCollider2D>()
      ->SetEnabled(false);
  piece->ProcessDrag({0, -0.5f, 0});
  EXPECT_TRUE(PostedSwaps().empty());
  // A disabled collider is the sign of the same refusal nudge as in the test before.
  EXPECT_FALSE(piece->GetComponent<engine::BoxCollider2D>()->enabled());
}

TEST_F(ElementTest, DoubleTapSetsOffAFreeBombAndUsesAMove) {
  // The listener has to be registered before the tap, since it counts only what is sent
  // afterwards.
  auto& listener = engine::GameObject::Create("listener").AddComponent<BusListener>();
  listener.Listen(MessageDispatcherType::DoubleClickSuccess);
  Element* bomb = b.Place(11, 2, 2);
  // Starting from 3 shows that the tap adds one to the count, giving 4, rather than setting it to
  // a fixed value.
  b.logic->SetTotleMoveCount(3);
  bomb->ProcessDoubleClick();
  EXPECT_EQ(listener.count, 1);
  EXPECT_TRUE(bomb->exploded);
  EXPECT_EQ(b.logic->RemoveNum, 1);
  EXPECT_EQ(b.logic->TotleMoveCount(), 4);
  EXPECT_TRUE(b.logic->isMoveCountReduce);
  // The exploded flag is set by now, so the second tap must neither send another message nor use
  // another move.
  bomb->ProcessDoubleClick();  // already gone off
  EXPECT_EQ(listener.count, 1);
  EXPECT_EQ(b.logic->TotleMoveCount(), 4);
}

TEST_F(ElementTest, DoubleTapIgnoresWhatCannotGoOff) {
  auto& listener = engine::GameObject::Create("listener").AddComponent<BusListener>();
  listener.Listen(MessageDispatcherType::DoubleClickSuccess);
  // Each of the four pieces fails for a reason of its own: code 3 is no bomb, the rocket is
  // covered, code 13 is moving and code 14 is already removed.
  Element* plain = b.Place(3, 1, 1);
  Element* covered = b.Place(12, 1, 2);
  b.Place(11000, 1, 2);  // bramble over the rocket
  Element* falling = b.Place(13, 1, 3);
  falling->SetMoving(true);
  Element* gone = b.Place(14, 1, 4);
  gone->removed = true;
  // All four are tapped before anything is checked, so a single count of 0 covers them together.
  for (Element* e : {plain, covered, falling, gone}) e->ProcessDoubleClick();
  EXPECT_EQ(listener.count, 0);
  EXPECT_EQ(b.logic->TotleMoveCount(), 0);
  EXPECT_FALSE(covered->exploded);
}

// Closing adds one to color, 51 to 52 and 61 to 62, and leaves type() as it was. A closed treasure
// or a plain piece keeps its colour and posts nothing, so kind is not read in those rows.
TEST_F(ElementTest, UpgradeClosesOnlyOpenTreasures) {
  struct Case {
    int code;
    int after;
    bool posts;
    RenderMessageType kind;
  };
  const Case cases[] = {
      {51, 52, true, RenderMessageType::UpgradeTreasure},
      {61, 62, true, RenderMessageType::UpgradeNullTreasure},
      {52, 52, false, RenderMessageType::UpgradeTreasure},
      {62, 62, false, RenderMessageType::UpgradeTreasure},
      {3, 3, false, RenderMessageType::UpgradeTreasure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Element* piece = b.Place(c.code, 0, 0);
    // Takes away whatever placing the piece posted, so that the next TakeRender holds only what
    // Upgrade sent.
    b.TakeRender();
    piece->Upgrade();
    EXPECT_EQ(piece->color, c.after);
    EXPECT_EQ(piece->type(), c.code);  // the kind stays
    const auto posted = b.TakeRender();
    ASSERT_EQ(posted.size(), c.posts ? 1u : 0u);
    if (c.posts) {
      EXPECT_EQ(posted[0].type, c.kind);
      EXPECT_EQ(std::get<engine::Handle<Element>>(posted[0].message).get(), piece);
    }
    // Destroyed at once rather than at the end of a frame, because the next row places its piece
    // in the same cell.
    engine::Object::DestroyImmediate(&piece->gameObject());
  }
}

TEST_F(ElementTest, OpenTreasuresAreClosable) {
  EXPECT_TRUE(b.Place(51, 0, 0)->isCanClose);
  EXPECT_TRUE(b.Place(61, 0, 1)->isCanClose);
  EXPECT_FALSE(b.Place(52, 0, 2)->isCanClose);
}

TEST_F(ElementTest, RowAndColumnChangesClearTheMatchWait) {
  Element* piece = b.Place(2, 3, 3);
  piece->isWaitForMatch = true;
  // The piece is already in row 3, so this sets the same value and the flag survives. Column 4
  // below differs from 3 and clears it.
  piece->SetRow(3);
  EXPECT_TRUE(piece->isWaitForMatch);
  piece->SetCol(4);
  EXPECT_FALSE(piece->isWaitForMatch);
}

TEST_F(ElementTest, MovingKeepsTheBoardsCount) {
  Element* one = b.Place(2, 3, 3);
  Element* two = b.Place(2, 3, 4);
  one->SetMoving(true);
  // Repeating the same state must not count twice: the board's count goes 1, 1, 2 and then back to
  // 1.
  one->SetMoving(true);
  two->SetMoving(true);
  EXPECT_EQ(b.board->movingCount(), 2);
  one->SetMoving(false);
  EXPECT_EQ(b.board->movingCount(), 1);
}

TEST_F(ElementTest, BonusPhaseBombGoesOffByItself) {
  b.logic->SetBombAutoBomb(true);
  Element* piece = b.Place(3, 2, 2);
  piece->CreateBomb(13, false, false, false, true, false);
  // With steps of 0.25 s the gathered time is 0, 0.25 and 0.5. The limit of 0.3 s is passed during
  // the third frame, but a frame tests the time it starts with, so the bomb goes off in the
  // fourth.
  Step(3, 0.25f);  // the first frame arms it, the next two gather 0.5 s
  EXPECT_FALSE(piece->exploded);
  Step(1, 0.25f);  // the first frame that starts past 0.3 s
  EXPECT_TRUE(piece->exploded);
}

TEST_F(ElementTest, BonusPhaseBombWaitsNotWhileItMoves) {
  b.logic->SetBombAutoBomb(true);
  Element* piece = b.Place(3, 2, 2);
  piece->CreateBomb(12, false, false, false, true, false);
  piece->SetMoving(true);
  // Ten steps of 0.1 s make 1 s, well past the 0.3 s limit, so only the moving state can be
  // holding the bomb back.
  Step(10, 0.1f);
  EXPECT_FALSE(piece->exploded);
}

TEST_F(ElementTest, BombMadeByTheRulesHasNoColour) {
  Element* piece = b.Place(4, 2, 2);
  // The piece becomes the bomb in place: type() goes from 4 to 11 and the colour is dropped to -1,
  // which is why it no longer counts as standard.
  piece->CreateBomb(11);
  EXPECT_EQ(piece->type(), 11);
  EXPECT_EQ(piece->color, -1);
  EXPECT_TRUE(piece->IsBomb());
  EXPECT_FALSE(piece->IsStandard());
}

struct WeightCase {
  const char* name;
  int code;
  std::vector<int> targets;  // targetList; left-to-collect equal unless stated
  std::vector<int> leftToCollect;
  int expected;
};

// An open target adds 150 to a piece's weight: a jewel goes from -151 to -1 and a plain piece from
// 1 to 151. What matters is the count left to collect, so a jewel falls back to -151 once that
// count is 0, even though targetList still holds 2.
TEST_F(ElementTest, WeightWithAndWithoutOpenTargets) {
  // Target lists have 14 entries. A plain colour sits at its code minus one, so colour 3 is index
  // 2; index 10 is the jewel and index 13 the cat.
  std::vector<int> jewel(14, 0);
  jewel[10] = 2;
  std::vector<int> jewelDone = jewel;
  jewelDone[10] = 0;
  std::vector<int> colour3(14, 0);
  colour3[2] = 5;
  std::vector<int> cat(14, 0);
  cat[13] = 1;
  const WeightCase cases[] = {
      {"jewel, no target", 22, {}, {}, -151},
      {"jewel while the jewel target is open", 22, jewel, {}, -1},
      {"jewel once all jewels are collected", 22, jewel, jewelDone, -151},
      {"plain piece of an open colour target", 3, colour3, {}, 151},
      {"plain piece of another colour", 4, colour3, {}, 1},
      {"NoInit has no weight entry", 99, {}, {}, -1},
      {"a cat is never a weighted target", 24, cat, {}, -1},
      {"white cloud", 41, {}, {}, 24},
  };
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(c.name);
    b.SetTargets(c.targets.empty() ? std::vector<int>(14, 0) : c.targets);
    // Must come after SetTargets, which fills both lists. Calling that for each row also keeps the
    // finished jewel list from leaking into later rows.
    if (!c.leftToCollect.empty()) b.logic->levelData.targetListByCollect = c.leftToCollect;
    Element* piece = b.Place(1, 0, 0);
    // The piece is placed as a plain 1 and only its color is changed, so the expected weights show
    // that getWeight goes by color.
    piece->color = c.code;
    EXPECT_EQ(piece->getWeight(), c.expected);
    engine::Object::DestroyImmediate(&piece->gameObject());
  }
}

TEST_F(ElementTest, CellWeightAddsItsLayers) {
  // A jewel coming down from the cell above, grass still to lay, a piece under bramble.
  Cell& below = b.cell(3, 3);
  Cell& above = b.cell(4, 3);
  // The test links the cells by hand; the jewel in the upper cell counts for the lower one through
  // this pointer.
  below.PreCell = &above;
  b.Place(22, 4, 3);
  b.Place(2, 3, 3);
  // 150 for the jewel above plus 1 for the plain piece. Passing true adds another 150, but only
  // while the cell has no grass yet.
  EXPECT_EQ(below.CalWeight(false), 150 + 1);
  EXPECT_EQ(below.CalWeight(true), 150 + 150 + 1);
  below.isHavaGrass = true;
  EXPECT_EQ(below.CalWeight(true), 150 + 1);
  // totalWeight keeps the result of the latest CalWeight call, here 150 + 1.
  EXPECT_EQ(below.totalWeight, 151);

  b.Place(11000, 4, 3);  // the jewel under a top layer weighs more
  // The sum is 163: 300 for a jewel under a top layer, -151 for the jewel itself and 14 for the
  // layer.
  EXPECT_EQ(above.CalWeight(false), 300 - 151 + 14);
  Cell& empty = b.cell(0, 0);
  EXPECT_EQ(empty.CalWeight(true), 0);
  empty.isInVase = true;  // ice under a vase still to clear
  b.Place(100, 0, 0);
  // The cell holds no piece, so the whole 150 comes from the ice under the vase.
  EXPECT_EQ(empty.CalWeight(false), 150);
}

}  // namespace
}  // namespace game
