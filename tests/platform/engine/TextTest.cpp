// Text labels: preferred sizes from their rectangle, best fit in their box, and a subclass's
// text read by every layout query.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "platform/engine/UiTestScene.h"

namespace engine_test {
namespace {

using engine::RectTransform;
using engine::Text;

class TextTest : public UiTest {
 protected:
  engine::Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& rect = MakeRect("Label", canvas.transform(), {0, 0}, {100, 50});
  Text& label = rect.gameObject().AddComponent<Text>();

  TextTest() { label.SetFontSize(20); }
};

// A label that shows more than it stores, as labels that localise their text do.
class ShoutingText : public Text {
 public:
  std::string text() const override { return Text::text() + "!!!"; }
};

TEST_F(TextTest, PreferredHeightFollowsTheRectangleWidth) {
  label.SetText("aaaa bbbb cccc");
  EXPECT_FLOAT_EQ(label.preferredWidth(), 140.0f);
  // "aaaa bbbb " and "cccc" at 100 wide.
  EXPECT_FLOAT_EQ(label.preferredHeight(), 40.0f);
  rect.SetSizeDelta({200, 50});
  EXPECT_FLOAT_EQ(label.preferredHeight(), 20.0f);
  rect.SetSizeDelta({60, 50});
  label.SetLineSpacing(2.0f);
  EXPECT_FLOAT_EQ(label.preferredHeight(), 20 * 2 * 2 + 20);
}

TEST_F(TextTest, CachedLayoutFollowsChangesOfTextAndSize) {
  rect.SetSizeDelta({80, 50});
  label.SetText("aaaa bbbb");
  EXPECT_EQ(label.cachedTextGenerator().lineCount(), 2);
  label.SetText("aaaa");
  EXPECT_EQ(label.cachedTextGenerator().lineCount(), 1);
  label.SetText("aaaa bbbb");
  rect.SetSizeDelta({300, 50});
  EXPECT_EQ(label.cachedTextGenerator().lineCount(), 1);
}

TEST_F(TextTest, BestFitShrinksTheTextIntoItsBox) {
  label.SetText("aaaa bbbb cccc dddd");
  label.SetResizeTextForBestFit(true);
  label.SetResizeTextMinSize(5);
  label.SetResizeTextMaxSize(30);
  // At size s two words (4.5 s) share a line up to s = 22, and two lines of 22 fit in 50.
  EXPECT_EQ(label.cachedTextGenerator().fontSizeUsedForBestFit(), 22);
  EXPECT_LE(label.cachedTextGenerator().height(), 50.0f);
}

TEST_F(TextTest, LineStartsOfAnyTextUseTheLabelsSettings) {
  EXPECT_EQ(label.LineStarts(U"aaaa bbbb cccc"), (std::vector<std::size_t>{0, 10}));
  label.SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  EXPECT_EQ(label.LineStarts(U"aaaa bbbb cccc"), (std::vector<std::size_t>{0}));
}

TEST_F(TextTest, LayoutReadsTheTextASubclassShows) {
  auto& shouting = MakeRect("Shout", canvas.transform(), {0, 0}, {1000, 50})
                       .gameObject()
                       .AddComponent<ShoutingText>();
  shouting.SetFontSize(20);
  shouting.SetText("ab");
  EXPECT_FLOAT_EQ(shouting.preferredWidth(), 50.0f);
}

TEST_F(TextTest, FontSizeIsAtLeastOne) {
  label.SetFontSize(0);
  EXPECT_EQ(label.fontSize(), 1);
}

}  // namespace
}  // namespace engine_test
