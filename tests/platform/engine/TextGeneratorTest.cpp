// Text layout with the fixed-width measurer: at size 20 a character is 10 wide and a line 20
// tall.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/FixedWidthTextMeasurer.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/TextMeasurer.h"

namespace engine_test {
namespace {

using engine::TextGenerationSettings;
using engine::TextGenerator;

// Lays out text at size 20 and checks line starts, measured sizes, truncation and the size chosen
// by best fit. Most tests build settings from a box, populate a generator and read its lines;
// others ask for a preferred size directly. Line starts are indices into the source text, so
// markup counts there though it takes no room. A width of 0 turns wrapping off. The measurer is
// shared by the process, so the test that swaps it must put the old one back.
TextGenerationSettings Settings(float width, float height = 1000.0f) {
  TextGenerationSettings s;
  s.fontSize = 20;
  s.generationExtents = {width, height};
  return s;
}

std::vector<std::size_t> Starts(std::u32string_view text, const TextGenerationSettings& s) {
  TextGenerator g;
  g.Populate(text, s);
  return g.LineStarts();
}

struct WrapCase {
  const char* name;
  std::u32string text;
  float width;
  std::vector<std::size_t> starts;
};

class TextWrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, LinesStartWhereTheLabelWouldBreakThem) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(Starts(c.text, Settings(c.width)), c.starts);
}

// At 75 wide, "aaa bbb" takes 70 and its next space may hang over, so only ccc moves, to index 8;
// at 65 bbb moves too. In "<b>aaa</b> bbb" the second line starts at 3 + 3 + 4 + 1 = 11, as tags
// count in the index. With size 40, each b is 20 wide, so the line would need 10 + 10 + 40 = 60
// and breaks at 45.
INSTANTIATE_TEST_SUITE_P(
    TextGenerator, TextWrapTest,
    testing::Values(WrapCase{"WordThatFitsStays", U"aaa bbb ccc", 75, {0, 8}},
                    WrapCase{"WordThatPassesTheEdgeMoves", U"aaa bbb ccc", 65, {0, 4, 8}},
                    WrapCase{"SpacesHangPastTheEdge", U"aa      bb", 40, {0, 8}},
                    WrapCase{"NewLinesAlwaysBreak", U"ab\ncd", 1000, {0, 3}},
                    WrapCase{"TrailingNewLineStartsAnEmptyLine", U"ab\n", 1000, {0, 3}},
                    WrapCase{"WordWiderThanALineIsCut", U"abcdefgh", 35, {0, 3, 6}},
                    WrapCase{"MarkupTakesNoRoom", U"<b>aaa</b> bbb", 65, {0, 11}},
                    WrapCase{"MarkupBeforeAWordMovesWithIt", U"aaa <i>bbb</i>", 65, {0, 4}},
                    WrapCase{
                        "LargerSizeTagWidensItsCharacters", U"a <size=40>bb</size>", 45, {0, 2}},
                    WrapCase{"NoWidthWrapsNothing", U"aaa bbb ccc", 0, {0}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(TextGenerator, UnpairedOrUnknownTagsAreOrdinaryCharacters) {
  TextGenerationSettings s = Settings(0);
  // A tag left as text is measured like any other: "<b>ab" is 5 characters, so 50 wide.
  EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth(U"<b>ab", s), 50.0f);
  EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth(U"<u>ab</u>", s), 90.0f);
  // </b> cannot close <b> inside <i>: both b tags stay text, the i pair is markup.
  EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth(U"<b><i>a</b></i>", s), 80.0f);
  EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth(U"<color=#ff0000>a</color>", s), 10.0f);
  // Four colour digits are not accepted here, so both tags are text: 13 + 1 + 8 = 22 characters.
  EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth(U"<color=#ff00>a</color>", s), 220.0f);
}

TEST(TextGenerator, RichTextOffShowsMarkupAsText) {
  TextGenerationSettings s = Settings(0);
  s.richText = engine::RichTextMode::Off;
  EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth(U"<b>ab</b>", s), 90.0f);
}

TEST(TextGenerator, PreferredSizesAreTheWidestLineAndTheSpacedLines) {
  // The wrap width of 30 limits the preferred height but not the preferred width, where "cdef"
  // still counts as one line of 40.
  TextGenerationSettings s = Settings(30);
  s.lineSpacing = 1.5f;
  EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth(U"ab\ncdef", s), 40.0f);
  // Wrapped at 30: "ab", "cde", "f": two spaced lines and the last one.
  EXPECT_FLOAT_EQ(TextGenerator::GetPreferredHeight(U"ab\ncdef", s), 20 * 1.5f * 2 + 20);
}

TEST(TextGenerator, LinesKnowTheirWidthHeightAndTop) {
  TextGenerator g;
  // At 65 wide the first row breaks before bbb, since "aaa bbb" needs 70, which makes three lines
  // in all.
  g.Populate(U"aaa bbb\n<size=40>cc</size>", Settings(65));
  ASSERT_EQ(g.lineCount(), 3);
  EXPECT_FLOAT_EQ(g.lines()[0].width, 30.0f);  // the hanging space is not counted
  EXPECT_FLOAT_EQ(g.lines()[1].width, 30.0f);
  EXPECT_FLOAT_EQ(g.lines()[2].width, 40.0f);
  EXPECT_FLOAT_EQ(g.lines()[2].height, 40.0f);
  // The top is the sum of the heights above it, 20 + 20, and the last line's own 40 brings the
  // total height to 80.
  EXPECT_FLOAT_EQ(g.lines()[2].top, 40.0f);
  EXPECT_FLOAT_EQ(g.height(), 80.0f);
  EXPECT_FLOAT_EQ(g.width(), 40.0f);
}

TEST(TextGenerator, EmptyTextIsOneEmptyLine) {
  TextGenerator g;
  g.Populate(U"", Settings(100));
  EXPECT_EQ(g.LineStarts(), std::vector<std::size_t>{0});
  EXPECT_FLOAT_EQ(g.width(), 0.0f);
  // Empty text still takes up one line's height at the font size.
  EXPECT_FLOAT_EQ(g.height(), 20.0f);
}

TEST(TextGenerator, TruncationKeepsTheLinesThatFitAndAlwaysTheFirst) {
  TextGenerator g;
  // Two lines need 40 of the 45 available; a third would need 60.
  g.Populate(U"aa\nbb\ncc", Settings(100, 45));
  EXPECT_EQ(g.lineCount(), 2);
  // Newlines count as characters, including the one that ends the last visible line: "aa", "bb"
  // and two breaks make 6.
  EXPECT_EQ(g.characterCountVisible(), 6u);
  g.Populate(U"aa\nbb", Settings(100, 5));
  EXPECT_EQ(g.lineCount(), 1);
  TextGenerationSettings overflow = Settings(100, 5);
  // Overflow ignores the box height, so the lines that truncation would drop stay and all 8
  // characters are visible.
  overflow.verticalOverflow = engine::VerticalWrapMode::Overflow;
  g.Populate(U"aa\nbb\ncc", overflow);
  EXPECT_EQ(g.lineCount(), 3);
  EXPECT_EQ(g.characterCountVisible(), 8u);
}

struct BestFitCase {
  const char* name;
  std::u32string text;
  engine::Vector2 box;
  int expectedSize;
};

class TextBestFitTest : public testing::TestWithParam<BestFitCase> {};

TEST_P(TextBestFitTest, TakesTheLargestSizeThatFits) {
  const BestFitCase& c = GetParam();
  TextGenerationSettings s = Settings(c.box.x, c.box.y);
  // Best fit picks a size between the minimum and maximum below, so the font size of 20 from
  // Settings() does not decide the result.
  s.resizeTextForBestFit = engine::BestFit::On;
  s.resizeTextMinSize = 10;
  s.resizeTextMaxSize = 40;
  TextGenerator g;
  g.Populate(c.text, s);
  EXPECT_EQ(g.fontSizeUsedForBestFit(), c.expectedSize);
}

// For "ab cd" in 60 x 50, size 25 needs 62.5 on one line, so it wraps into two lines exactly 50
// tall; at 26 they would need 52. Four lines at size 10 need 40 and overflow a box of 10, yet the
// minimum is still used.
INSTANTIATE_TEST_SUITE_P(TextGenerator, TextBestFitTest,
                         testing::Values(
                             // One line of four characters: 2 x size wide, size tall.
                             BestFitCase{"HeightDecides", U"abcd", {100, 25}, 25},
                             BestFitCase{"MaximumWhenThereIsRoom", U"abcd", {1000, 1000}, 40},
                             // Wider than 2 x size wraps into two lines of two: 2 x size tall.
                             BestFitCase{"WrappingCountsItsLines", U"ab cd", {60, 50}, 25},
                             BestFitCase{"MinimumWhenNothingFits", U"a\nb\nc\nd", {100, 10}, 10}),
                         [](const testing::TestParamInfo<BestFitCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(TextGenerator, InstalledMeasurerDecidesTheWidths) {
  auto previous =
      engine::TextMeasurer::Install(std::make_unique<engine::FixedWidthTextMeasurer>(1.0f, 2.0f));
  TextGenerationSettings s = Settings(0);
  EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth(U"abc", s), 60.0f);
  EXPECT_FLOAT_EQ(TextGenerator::GetPreferredHeight(U"abc", s), 40.0f);
  engine::TextMeasurer::Install(std::move(previous));
  EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth(U"abc", s), 30.0f);
}

}  // namespace
}  // namespace engine_test
