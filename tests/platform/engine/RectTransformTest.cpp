// Rect transforms: anchors, pivot, anchored position, size, and screen points.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "platform/engine/UiTestScene.h"

namespace engine_test {
namespace {

using engine::Rect;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Vector2;
using engine::Vector3;

// Places rectangles by anchors, pivot, position and size, and compares the results with screen
// pixels worked out by hand. The canvas is declared before the panel because members are
// initialised in that order and the panel is created under it. The screen is 1000 by 800 with y
// pointing up, and the panel is 400 by 200 around its centre (500, 400), so it covers x 300 to 700
// and y 300 to 500. Most expected numbers start from those edges.
class RectTransformTest : public UiTest {
 protected:
  engine::Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& panel = MakeRect("Panel", canvas.transform(), {0, 0}, {400, 200});
};

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Leaves z out of the comparison; a test that cares about depth checks it separately.
void ExpectNear(Vector3 actual, Vector2 expected) {
  ExpectNear(Vector2{actual.x, actual.y}, expected);
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInPixels) {
  // static_cast does no check at run time; it holds only because a canvas object carries a
  // RectTransform.
  auto& rect = static_cast<RectTransform&>(canvas.transform());
  EXPECT_EQ(rect.rect().size(), Vector2(1000, 800));
  ExpectNear(rect.position(), {500, 400});
  ExpectNear(RectTransformUtility::ScreenCenter(panel), {500, 400});
}

TEST_F(RectTransformTest, TopLeftAnchorPlacesTheChildFromTheParentsCorner) {
  RectTransform& child = MakeRect("Child", panel, {0, 0}, {50, 30});
  child.SetAnchors({0, 1}, {0, 1});
  child.SetPivot({0, 1});
  // Anchor and pivot are both upper-left, so the child's corner lies at (300 + 10, 500 - 20), and
  // its size of 50 by 30 leads to (360, 450).
  child.SetAnchoredPosition({10, -20});
  const auto corners = child.GetWorldCorners();
  ExpectNear(corners[1], {310, 480});  // upper-left
  ExpectNear(corners[3], {360, 450});  // lower-right
}

TEST_F(RectTransformTest, ResizingTheParentKeepsAnchoredPositionsAndStretchesStretchedChildren) {
  RectTransform& corner = MakeRect("Corner", panel, {0, 0}, {20, 20});
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetAnchoredPosition({-15, -15});
  RectTransform& fill = MakeRect("Fill", panel, {0, 0}, {0, 0});
  fill.SetAnchors({0, 0}, {1, 1});
  // With stretched anchors the delta is added to the parent's size: 380 by 180 now, 580 by 280
  // once the panel has grown.
  fill.SetSizeDelta({-20, -20});
  RectTransform& inner = MakeRect("Inner", fill, {0, 0}, {10, 10});
  inner.SetAnchors({0, 0}, {0, 0});
  inner.SetAnchoredPosition({5, 5});

  // The panel grows around its centre, so its upper-right corner moves from (700, 500) to (800,
  // 550) and its anchored children must follow.
  panel.SetSizeDelta({600, 300});

  ExpectNear(corner.anchoredPosition(), {-15, -15});
  ExpectNear(corner.position(), {500 + 300 - 15, 400 + 150 - 15});
  EXPECT_EQ(fill.rect().size(), Vector2(580, 280));
  ExpectNear(inner.anchoredPosition(), {5, 5});
  // The stretched child's lower-left corner is at (210, 260), which puts this one at (215, 265).
  ExpectNear(inner.position(), {500 - 290 + 5, 400 - 140 + 5});
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform& child = MakeRect("Child", panel, {0, 0}, {50, 30});
  child.SetAnchors({0, 0}, {0, 0});
  child.SetLocalPosition({-100, -50, 3});
  // The anchor is the panel's lower-left corner, (-200, -100) from its centre, so -100 + 200 = 100
  // and -50 + 100 = 50.
  ExpectNear(child.anchoredPosition(), {100, 50});
  child.SetAnchoredPosition({0, 0});
  // Setting the two-dimensional position must leave the depth of 3 set earlier.
  EXPECT_FLOAT_EQ(child.localPosition().z, 3.0f);
  ExpectNear(child.localPosition(), {-200, -100});
}

TEST_F(RectTransformTest, PivotChangeKeepsTheAnchoredPositionAndMovesTheRectangle) {
  panel.SetPivot({0, 0});
  ExpectNear(panel.anchoredPosition(), {0, 0});
  // Local coordinates start at the pivot, so the rectangle now begins at (0, 0) instead of (-200,
  // -100).
  EXPECT_EQ(panel.rect(), Rect(0, 0, 400, 200));
  ExpectNear(panel.GetWorldCorners()[0], {500, 400});
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerOnly) {
  RectTransform& fill = MakeRect("Fill", panel, {0, 0}, {0, 0});
  fill.SetAnchors({0, 0}, {1, 1});
  fill.SetOffsetMin({10, 20});
  // Moves the upper-right corner to (700 - 30, 500 - 40) and must leave the lower-left one at
  // (310, 320).
  fill.SetOffsetMax({-30, -40});
  ExpectNear(fill.offsetMin(), {10, 20});
  ExpectNear(fill.offsetMax(), {-30, -40});
  const auto corners = fill.GetWorldCorners();
  ExpectNear(corners[0], {310, 320});
  ExpectNear(corners[2], {670, 460});
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsGivesTheSizeWhateverTheAnchors) {
  RectTransform& fill = MakeRect("Fill", panel, {0, 0}, {0, 0});
  fill.SetAnchors({0, 0}, {1, 1});
  fill.SetSizeWithCurrentAnchors(engine::Axis::Horizontal, 100);
  fill.SetSizeWithCurrentAnchors(engine::Axis::Vertical, 50);
  EXPECT_EQ(fill.rect().size(), Vector2(100, 50));
  // The delta makes up the difference to the anchored span: 100 - 400 = -300 and 50 - 200 = -150.
  EXPECT_EQ(fill.sizeDelta(), Vector2(-300, -150));
}

TEST_F(RectTransformTest, ScreenPointsBecomeLocalPointsThroughScaleAndRotation) {
  panel.SetLocalScale({2, 2, 1});
  panel.SetLocalEulerAngles({0, 0, 90});
  // Local (10, 0) is scaled to (20, 0) and turned to (0, 20) around the centre.
  const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {500, 420});
  ASSERT_TRUE(local.has_value());
  ExpectNear(*local, {10, 0});
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(panel, {500, 420}));
  // After the quarter turn the scaled height lies along x and reaches 200 from the centre, so 250
  // is outside. Without the turn the half width of 400 would cover it.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(panel, {500 + 250, 400}));
}

TEST_F(RectTransformTest, RectangleScaledToNothingOrSeenEdgeOnCoversNoPixel) {
  // A scale of zero cannot be inverted, so there is no local point to return.
  panel.SetLocalScale({0, 1, 1});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {500, 400}));
  // Full size again, so that only the turn can cause the next miss.
  panel.SetLocalScale({1, 1, 1});
  panel.SetLocalEulerAngles({0, 90, 0});
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(panel, {500, 400}));
}

}  // namespace
}  // namespace engine_test
