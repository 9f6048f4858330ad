// The piece factory: which code makes which piece on which layer, and what set-up does.
#include "board/ElementGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/Cell.h"
#include "board/Element.h"
#include "board/messages/ShowOrHideSprite.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"

namespace game {
namespace {

using testing_support::PieceBoard;

// Tests the factory that turns a cell code into a piece on a 9 by 9 board, and the side effects of
// setting that piece up. Tests place codes through PieceBoard and then look at the piece, its
// cell, the counters on the board and its logic, and the render messages sent. Placing changes
// shared state such as cell flags, cloud counts and grass left to lay, so the order of placements
// matters in several tests.
class ElementGeneratorTest : public testing_support::EngineFixture {
 protected:
  PieceBoard b{9, 9};
};

// None stands for codes that make no piece at all.
enum class Layer { None, Middle, Bottom, Top, Last };

// For rows with Layer::None only the code is used; the other fields are fillers.
struct CodeCase {
  int code;
  Layer layer;
  int type;
  int color;
  int order;  // sorting order of the picture, -1 when set-up leaves it alone
};

TEST_F(ElementGeneratorTest, MakesThePieceOfEachCode) {
  const CodeCase cases[] = {
      {1, Layer::Middle, 1, 1, 15},
      {7, Layer::Middle, 7, 7, 15},
      {10, Layer::Middle, 10, -1, 15},  // the only code made as a bomb
      {11, Layer::Middle, 11, 11, 15},
      {12, Layer::Middle, 12, 12, 15},
      {14, Layer::Middle, 14, 14, 15},
      {21, Layer::Middle, 21, 21, 15},
      {22, Layer::Middle, 22, 22, 15},
      {24, Layer::Middle, 24, 24, 15},
      {35, Layer::Middle, 35, 35, 15},
      {52, Layer::Middle, 52, 52, 15},
      {81, Layer::Middle, 81, 81, 15},
      {100, Layer::Bottom, 100, 100, 10},
      {300, Layer::Bottom, 300, 300, 10},
      {600, Layer::Bottom, 600, 600, 10},
      {10000, Layer::Top, 10000, 10000, -1},
      {24000, Layer::Top, 24000, 24000, -1},
      {-2, Layer::Top, -2, -2, -1},
      {-3, Layer::Top, -3, -3, -1},
      {1000000, Layer::Last, 1000000, 1000000, -1},
      {1500000, Layer::Last, 1500000, 1500000, -1},
      {0, Layer::None, 0, 0, 0},
      {99, Layer::None, 0, 0, 0},
      {700, Layer::None, 0, 0, 0},
      {5000, Layer::None, 0, 0, 0},
      {2000000, Layer::None, 0, 0, 0},
      {10000000, Layer::None, 0, 0, 0},
      {-1, Layer::None, 0, 0, 0},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    // Taken before the call so that a refused code is also caught if it leaves a stray object
    // under the container.
    const int before = b.board->container->transform().childCount();
    engine::GameObject* object = b.factory->Create(*b.board, c.code, 4, 3, false, false);
    if (c.layer == Layer::None) {
      EXPECT_EQ(object, nullptr);
      EXPECT_EQ(b.board->container->transform().childCount(), before);
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->transform().parent(), &b.board->container->transform());
    Element* piece = object->GetComponent<Element>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->type(), c.type);
    EXPECT_EQ(piece->TypeShow, c.type);
    EXPECT_EQ(piece->color, c.color);
    EXPECT_EQ(piece->row(), 4);
    EXPECT_EQ(piece->col(), 3);
    EXPECT_EQ(piece->board.get(), b.board);
    // Skipped for top and last pieces, whose rows carry -1.
    if (c.order >= 0) EXPECT_EQ(piece->ImgRenderer()->sortingOrder(), c.order);
    const bool colliderOn = object->GetComponent<engine::BoxCollider2D>()->enabled();
    // Middle and top pieces have their collider on; bottom and last pieces have it off.
    EXPECT_EQ(colliderOn, c.layer == Layer::Middle || c.layer == Layer::Top);
    if (c.layer == Layer::Bottom) EXPECT_EQ(b.cell(4, 3).bottomElement.get(), piece);
    // All rows use cell 4,3, so each must leave it empty. Ice left over from code 300, for
    // example, would make the factory refuse the grass of code 600 in the next row.
    engine::Object::DestroyImmediate(object);
    b.cell(4, 3).bottomElement.reset();
    b.cell(4, 3).isHavaGrass = false;
  }
}

TEST_F(ElementGeneratorTest, BottomPieceSitsOnItsCellNamedByIt) {
  // Row and column differ, so swapping them would show in both the name and the position.
  Element* ice = b.Place(200, 2, 5);
  ASSERT_NE(ice, nullptr);
  EXPECT_EQ(ice->gameObject().name(), "bottom_elem_2_5");
  EXPECT_EQ(ice->transform().localPosition(), b.cell(2, 5).transform().localPosition());
}

struct VaseCase {
  int code;
  float scale;
  float turn;
  int width;
  int height;
};

// The given cell is the block's corner: the block grows towards higher columns and lower rows.
// Code 1200000 is 3 wide and 6 high, so from 7,1 it covers columns 1 to 3 and rows 2 to 7. The
// lying shapes reuse the scale of their standing partners and turn the picture by 90 degrees,
// which is why 1000000 and 1300000 both have 0.33.
TEST_F(ElementGeneratorTest, VaseMarksItsBlockAndTakesItsShape) {
  const VaseCase cases[] = {
      {1000000, 0.33f, 0.0f, 1, 2},  {1100000, 0.667f, 0.0f, 2, 4},  {1200000, 1.0f, 0.0f, 3, 6},
      {1300000, 0.33f, 90.0f, 2, 1}, {1400000, 0.667f, 90.0f, 4, 2}, {1500000, 1.0f, 90.0f, 6, 3},
  };
  for (const VaseCase& c : cases) {
    SCOPED_TRACE("vase " + std::to_string(c.code));
    // A new board for each shape, because the isInVase marks of the one before would otherwise
    // still be set.
    PieceBoard fresh(9, 9);
    Element* vase = fresh.Place(c.code, 7, 1);
    ASSERT_NE(vase, nullptr);
    const engine::Transform& picture = vase->img->transform();
    EXPECT_FLOAT_EQ(picture.localScale().x, c.scale);
    EXPECT_FLOAT_EQ(picture.localScale().z, c.scale);
    EXPECT_NEAR(std::fabs(picture.localEulerAngles().z - c.turn), 0.0f, 0.01f);
    for (int r = 0; r < 9; ++r) {
      for (int col = 0; col < 9; ++col) {
        const bool inside = col >= 1 && col < 1 + c.width && r <= 7 && r > 7 - c.height;
        EXPECT_EQ(fresh.cell(r, col).isInVase, inside) << r << "," << col;
      }
    }
  }
}

TEST_F(ElementGeneratorTest, JewelCountsOnTheBoard) {
  b.Place(22, 1, 1);
  b.Place(22, 1, 2);
  EXPECT_EQ(b.board->JewelNum, 2);
}

TEST_F(ElementGeneratorTest, GrassIsLaidAndJoinsTheGrassBeforeIt) {
  // Counts down by one for each grass piece laid: three pieces take it from 10 to 7.
  b.logic->totalNumBeGrass = 10;
  b.Place(600, 3, 3);
  b.Place(600, 3, 4);
  b.Place(600, 4, 4);
  EXPECT_TRUE(b.cell(3, 3).isHavaGrass);
  EXPECT_EQ(b.logic->totalNumBeGrass, 7);
  // Only the later piece of each pair draws the joint.
  EXPECT_FALSE(b.cell(3, 3).haveRightGrass);
  // A piece looks at its neighbours when it is laid. The piece at 3,4 finds 3,3 on its left, and
  // 4,4 finds 3,4 below it, since higher rows lie further up. The earlier pieces are not updated.
  EXPECT_TRUE(b.cell(3, 4).haveLeftGrass);
  EXPECT_TRUE(b.cell(4, 4).haveDownGrass);
  EXPECT_FALSE(b.cell(3, 4).haveUpGrass);
}

// A refused placement must leave everything as it was: the ice, the grass flag and the count of
// grass still to lay.
TEST_F(ElementGeneratorTest, GrassIsNotLaidOverIceThatIsStillThere) {
  b.logic->totalNumBeGrass = 10;
  game::Element* ice = b.Place(200, 2, 2);
  ASSERT_NE(ice, nullptr);
  EXPECT_EQ(b.Place(600, 2, 2), nullptr);
  EXPECT_TRUE(log.Contains("no grass under the ice at 2,2"));
  EXPECT_EQ(b.cell(2, 2).bottomElement.get(), ice) << "the ice stays the cell's";
  EXPECT_FALSE(b.cell(2, 2).isHavaGrass);
  EXPECT_EQ(b.logic->totalNumBeGrass, 10);
  // Once the last layer is down to nothing the grass may come.
  ice->color = 0;
  EXPECT_NE(b.Place(600, 2, 2), nullptr);
  EXPECT_TRUE(b.cell(2, 2).isHavaGrass);
}

// The later button makes the link and both ends refer to the same rope object, so a change to it
// is seen from either side. Buttons join across different codes, here 71, 72 and 73, and a side
// without a neighbour has no rope.
TEST_F(ElementGeneratorTest, NeighbouringButtonsShareOneRope) {
  Element* left = b.Place(71, 2, 2);
  Element* right = b.Place(72, 2, 3);
  Element* above = b.Place(73, 3, 3);
  // Has to hold before the rope is dereferenced at the end of the test.
  ASSERT_TRUE(right->LeftXian);
  EXPECT_EQ(right->LeftXian.get(), left->RightXian.get());
  EXPECT_EQ(above->DownXian.get(), right->UpXian.get());
  EXPECT_FALSE(left->LeftXian);
  EXPECT_NEAR(right->LeftXian->transform().localEulerAngles().z, 180.0f, 0.01f);
}

// White and black clouds raise the same target slot, 11, by one each, so 2 becomes 4. Both target
// lists must move together. The targets are set first because the slot is raised while a cloud is
// being placed.
TEST_F(ElementGeneratorTest, CloudsCountAndRaiseAnOpenCloudTarget) {
  std::vector<int> targets(14, 0);
  targets[11] = 2;
  b.SetTargets(targets);
  b.Place(41, 1, 1);
  b.Place(42, 1, 2);
  EXPECT_EQ(b.logic->currentWhiteCloudNum, 1);
  EXPECT_EQ(b.logic->currentBlackCloudNum, 1);
  EXPECT_EQ(b.logic->levelData.targetList[11], 4);
  EXPECT_EQ(b.logic->levelData.targetListByCollect[11], 4);
}

// A slot at 0 means clouds are not a goal of the level, and placing one must not turn them into a
// goal.
TEST_F(ElementGeneratorTest, CloudsLeaveTargetsAloneWhenTheyAreNoTarget) {
  b.Place(41, 1, 1);
  EXPECT_EQ(b.logic->levelData.targetList[11], 0);
}

TEST_F(ElementGeneratorTest, BlackCloudLevellingUpIsNotCountedAgain) {
  Element* cloud = b.Place(42, 1, 1);
  // The last argument marks a level-up of an existing cloud, which keeps the count at 1. The 43
  // placed afterwards is a new cloud and does count.
  cloud->CreateStandard(43, false, true);
  EXPECT_EQ(b.logic->currentBlackCloudNum, 1);
  b.Place(43, 2, 2);
  EXPECT_EQ(b.logic->currentBlackCloudNum, 2);
}

TEST_F(ElementGeneratorTest, AnimatedCloudShowsItsPictureAfterTheEffect) {
  b.Place(41, 1, 1, true);
  // Also empties the message queue, so the checks after the frames see only what those frames
  // sent.
  const auto kinds = b.TakeRenderKinds();
  const std::vector<RenderMessageType> expected = {
      RenderMessageType::ShowStandbyEffect, RenderMessageType::ChangeSprite,
      RenderMessageType::ShowOrHideSprite, RenderMessageType::WhiteCloudCreate};
  EXPECT_EQ(kinds, expected);
  // The picture comes back on the first frame that starts past 0.4 s: the fourth of 0.15 s.
  Step(3, 0.15f);
  EXPECT_TRUE(b.TakeRender().empty());
  Step(1, 0.15f);
  const auto shown = b.TakeRender();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].type, RenderMessageType::ShowOrHideSprite);
  EXPECT_TRUE(std::get<std::shared_ptr<ShowOrHideSprite>>(shown[0].message)->flag);
}

TEST_F(ElementGeneratorTest, ShellUnderATopLayerIsShownInactive) {
  // The top piece has to be there first, because the shell's set-up looks at the cell's top layer.
  b.Place(10000, 1, 1);
  // Drops the bramble's own messages, so that an ActiveShell found below can only come from the
  // shell.
  b.TakeRender();
  b.Place(21, 1, 1);
  const auto kinds = b.TakeRenderKinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), RenderMessageType::ActiveShell), kinds.end());
}

}  // namespace
}  // namespace game
