// Row and column layouts: padding, spacing, alignment, child control and expansion, and the
// size fitter, rebuilt at once or by the canvas's pass of the next frame.
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/engine/UiTestScene.h"

namespace engine_test {
namespace {

using engine::ContentSizeFitter;
using engine::LayoutRebuilder;
using engine::RectTransform;
using engine::Vector2;

// Checks the places and sizes that row and column groups give to the children of one list, 300 by
// 400. A test adds a group to the list, sets its options, adds children and forces a rebuild
// before it measures, since the rebuild produces the numbers; the last test leaves that to Step().
// Offsets are taken from the list's own corner, so they do not depend on where the list sits on
// the canvas. Plain rows bring a fixed size, text rows a preferred one.
class LayoutGroupTest : public UiTest {
 protected:
  engine::Canvas& canvas = MakeCanvas("Canvas");
  // Uses canvas, so it has to stay declared below it: members are initialised in declaration
  // order.
  RectTransform& list = MakeRect("List", canvas.transform(), {0, 0}, {300, 400});

  RectTransform& Row(const char* name, Vector2 size) { return MakeRect(name, list, {0, 0}, size); }

  // Upper-left corner of a child relative to the list's upper-left corner (y down).
  Vector2 FromTopLeft(const RectTransform& child) const {
    const auto corner = child.GetWorldCorners()[1];
    const auto origin = list.GetWorldCorners()[1];
    return {corner.x - origin.x, origin.y - corner.y};
  }

  engine::Text& TextRow(const char* name, const std::string& text) {
    // The row starts at zero size, so whatever size a test measures was given by the layout.
    auto& label = Row(name, {0, 0}).gameObject().AddComponent<engine::Text>();
    label.SetFontSize(20);  // 10 wide per character, 20 per line
    label.SetText(text);
    return label;
  }
};

TEST_F(LayoutGroupTest, ColumnStacksChildrenWithPaddingAndSpacingAtTheirOwnSizes) {
  auto& group = list.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  // The order is left, right, top, bottom, as the expected values show: A starts at (10, 5) and 20
  // is added on the right of the preferred width.
  group.SetPadding({10, 20, 5, 0});
  group.SetSpacing(8);
  group.SetChildControlWidth(false);
  group.SetChildControlHeight(false);
  group.SetChildForceExpandWidth(false);
  group.SetChildForceExpandHeight(false);
  RectTransform& a = Row("A", {100, 30});
  RectTransform& b = Row("B", {50, 40});
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  EXPECT_EQ(FromTopLeft(a), Vector2(10, 5));
  // 43 is the top padding 5, plus A's height 30, plus the spacing 8.
  EXPECT_EQ(FromTopLeft(b), Vector2(10, 43));
  EXPECT_EQ(b.rect().size(), Vector2(50, 40));
  EXPECT_FLOAT_EQ(group.preferredHeight(), 5 + 30 + 8 + 40);
  // Across the stacking direction the widest child counts, not the sum: A's 100 plus the side
  // paddings, with B's 50 having no effect.
  EXPECT_FLOAT_EQ(group.preferredWidth(), 10 + 100 + 20);
}

TEST_F(LayoutGroupTest, AlignmentPlacesTheBlockInTheSpareRoom) {
  auto& group = list.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  group.SetChildAlignment(engine::TextAnchor::LowerRight);
  group.SetChildControlWidth(false);
  group.SetChildControlHeight(false);
  group.SetChildForceExpandWidth(false);
  group.SetChildForceExpandHeight(false);
  RectTransform& a = Row("A", {100, 30});
  RectTransform& b = Row("B", {50, 40});
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // The two children form a block 30 + 40 = 70 high, which starts at 400 - 70 = 330. Sideways each
  // child is aligned by itself, so A starts at 300 - 100 = 200.
  EXPECT_EQ(FromTopLeft(a), Vector2(200, 330));
  // B ends at the same right edge, 300 - 50 = 250, and follows A at 330 + 30 = 360.
  EXPECT_EQ(FromTopLeft(b), Vector2(250, 360));
}

TEST_F(LayoutGroupTest, ControlledChildrenTakeTheirPreferredSizeAndShareTheRestWhenExpanding) {
  auto& group = list.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  group.SetSpacing(10);
  // Child control is not set in this test, so it relies on the group controlling both sizes by
  // default; otherwise the text rows would stay at zero size.
  group.SetChildForceExpandHeight(false);
  engine::Text& a = TextRow("A", "aaaa");  // preferred 40 x 20
  engine::Text& b = TextRow("B", "bb");    // preferred 20 x 20
  group.SetChildForceExpandWidth(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  EXPECT_EQ(a.rectTransform()->rect().size(), Vector2(40, 20));
  // A's width 40 plus the spacing 10.
  EXPECT_EQ(FromTopLeft(*b.rectTransform()), Vector2(50, 0));

  group.SetChildForceExpandWidth(true);
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // 300 - 10 spacing - 60 preferred = 230 spare, half each.
  EXPECT_FLOAT_EQ(a.rectTransform()->rect().width, 40 + 115);
  EXPECT_FLOAT_EQ(b.rectTransform()->rect().width, 20 + 115);
  // A is now 155 wide, so B starts at 155 + 10 = 165.
  EXPECT_EQ(FromTopLeft(*b.rectTransform()), Vector2(165, 0));
}

TEST_F(LayoutGroupTest, ShortOfRoomChildrenShrinkTowardTheirMinimum) {
  // There is neither padding nor spacing here, so all 30 units go to children that would like 60.
  list.SetSizeDelta({30, 400});
  auto& group = list.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  group.SetChildForceExpandWidth(false);
  engine::Text& a = TextRow("A", "aaaa");
  engine::Text& b = TextRow("B", "bb");
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // Minimum 0, preferred 60 in all: half of each preferred width.
  EXPECT_FLOAT_EQ(a.rectTransform()->rect().width, 20.0f);
  EXPECT_FLOAT_EQ(b.rectTransform()->rect().width, 10.0f);
}

TEST_F(LayoutGroupTest, FitterSizesAColumnOfWrappedTextsToTheirHeights) {
  auto& group = list.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  group.SetChildForceExpandHeight(false);
  group.SetPadding({0, 0, 10, 10});
  group.SetSpacing(5);
  auto& fitter = list.gameObject().AddComponent<ContentSizeFitter>();
  fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  // The width of 100 decides where the texts wrap. The height starts at 0, so the height measured
  // later can only come from the fitter.
  list.SetSizeDelta({100, 0});
  TextRow("Short", "one");
  // "aaaa bbbb" takes 90 and a third word would make it 140, so the line breaks after the second
  // word.
  TextRow("Long", "aaaa bbbb cccc dddd");  // wraps at 100 into two lines
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // Top padding, one line of 20, spacing, two lines of 40 and bottom padding make 85.
  EXPECT_FLOAT_EQ(list.rect().height, 10 + 20 + 5 + 40 + 10);
  // The utility has to report the same preferred height that the fitter has just applied.
  EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredHeight(list), list.rect().height);
}

TEST_F(LayoutGroupTest, InactiveChildrenTakeNoPlace) {
  auto& group = list.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  group.SetChildControlHeight(false);
  group.SetChildForceExpandHeight(false);
  RectTransform& hidden = Row("Hidden", {100, 30});
  RectTransform& shown = Row("Shown", {100, 30});
  // Were the hidden row still counted, Shown would start at 30 and the preferred height would be
  // 60.
  hidden.gameObject().SetActive(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  EXPECT_EQ(FromTopLeft(shown), Vector2(0, 0));
  EXPECT_FLOAT_EQ(group.preferredHeight(), 30.0f);
}

TEST_F(LayoutGroupTest, CanvasLaysOutAChangedListByTheEndOfTheNextFrame) {
  auto& group = list.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  group.SetChildControlHeight(false);
  group.SetChildForceExpandHeight(false);
  Row("A", {100, 30});
  // This frame lays out A, so that adding B afterwards is the change which the next frame has to
  // pick up.
  Step();
  RectTransform& b = Row("B", {100, 30});
  EXPECT_NE(FromTopLeft(b), Vector2(0, 30)) << "not laid out before the frame's pass";
  Step();
  EXPECT_EQ(FromTopLeft(b), Vector2(0, 30));
}

}  // namespace
}  // namespace engine_test
