// Labels' Persian text: re-broken into the label's lines, then shaped line by line.
#include "core/text/TextUtility.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/LanguageConfig.h"
#include "support/RecordingTextLabel.h"
#include "support/TextTables.h"
#include "text/Utf8.h"

namespace {

using engine::SystemLanguage;
using game::LanguageConfig;
using game::TextUtility;
using testing_support::RecordingTextLabel;
using testing_support::ScopedTextTables;

// Text in logical order goes in with a recording label that stands for the layout, and the
// expected result is the text broken into that label's lines, each shaped into drawing order.
// Breaking has to come first, because shaping reverses a line and a later break would put the
// sentence's end on top. The label's width or its forced line starts decide the breaks, and
// richText decides whether tags count as characters. Cases that set no language run in Persian.
std::string U8(const std::u32string& s) { return text::Utf8::Encode(s); }

const std::u32string kSalam = U"\u0633\u0644\u0627\u0645";
const std::u32string kDonya = U"\u062F\u0646\u06CC\u0627";
const std::u32string kPedar = U"\u067E\u062F\u0631";
// Four letters give three glyphs, since lam and alef merge into the ligature U+FEFC. The last
// letter comes first because the string runs left to right as drawn.
const std::u32string kSalamShown = U"\uFEE1\uFEFC\uFEB3";
const std::u32string kDonyaShown = U"\uFE8E\uFBFF\uFEE7\uFEA9";
const std::u32string kPedarShown = U"\uFEAD\uFEAA\uFB58";

class TextUtilityTest : public testing::Test {
 protected:
  ScopedTextTables tables{"tables"};
  RecordingTextLabel label;
};

TEST_F(TextUtilityTest, OutsidePersianTextIsUntouched) {
  LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  // Narrow enough to force breaks in Persian, so an unchanged result shows that both breaking and
  // shaping were skipped.
  label.width = 3;
  const std::string value = U8(kSalam + U" " + kDonya);
  EXPECT_EQ(TextUtility::GetTranslatedText(label, value), value);
  TextUtility::SetTranslatedText(label, value, false);
  EXPECT_EQ(label.storedText, value);
  // Without the force flag, font and alignment also stay as designed outside Persian.
  EXPECT_EQ(label.fontPath, "Font/Designed");
  EXPECT_FALSE(label.centred);
}

TEST_F(TextUtilityTest, WrapsAtTheLabelsWidthThenShapesEachLine) {
  // "سلام دنیا" in a label five characters wide: the first word with its space, then the second.
  label.width = 5;
  // The space that ended the first line in reading order stands at its left edge once drawn, hence
  // the leading space.
  EXPECT_EQ(TextUtility::GetTranslatedText(label, U8(kSalam + U" " + kDonya)),
            U8(U" " + kSalamShown + U"\n" + kDonyaShown));
}

TEST_F(TextUtilityTest, WideLabelKeepsOneLineReadRightToLeft) {
  label.width = 40;
  // Nine characters fit in 40, so the line is turned round as a whole and the first word ends up
  // on the right.
  EXPECT_EQ(TextUtility::GetTranslatedText(label, U8(kSalam + U" " + kDonya)),
            U8(kDonyaShown + U" " + kSalamShown));
}

TEST_F(TextUtilityTest, LineThatAlreadyEndsInABreakGetsNoSecond) {
  label.width = 40;
  // The second line starts right after a break that the text already has, so adding one would
  // leave an empty line. The same holds for the two-character break below.
  EXPECT_EQ(TextUtility::GetTranslatedText(label, U8(kSalam + U"\n" + kPedar)),
            U8(kSalamShown + U"\n" + kPedarShown));
  EXPECT_EQ(TextUtility::GetTranslatedText(label, U8(kSalam + U"\r\n" + kPedar)),
            U8(kSalamShown + U"\r\n" + kPedarShown));
}

TEST_F(TextUtilityTest, RichTextLabelKeepsTagsAroundShapedWords) {
  label.richText = true;
  label.width = 5;
  // The tag has no width, so the bold word still fills the first line.
  EXPECT_EQ(TextUtility::GetTranslatedText(label, U8(U"<b>" + kSalam + U"</b> " + kDonya)),
            U8(U" <b>" + kSalamShown + U"</b>\n" + kDonyaShown));
}

TEST_F(TextUtilityTest, PlainLabelShapesTagsAsText) {
  label.richText = false;
  label.width = 40;
  // The tag is three ordinary characters here. It is read first, so it lands at the right end,
  // with its own letters still in left to right order.
  EXPECT_EQ(TextUtility::GetTranslatedText(label, U8(U"<b>" + kPedar)),
            U8(kPedarShown + U"<b>"));
}

TEST_F(TextUtilityTest, SetTranslatedTextInPersianUsesThePersianFontCentredAndTrimmed) {
  label.width = 40;
  // Trimming covers the no-break space and the line break as well as plain spaces.
  TextUtility::SetTranslatedText(label, U8(U"  " + kPedar + U" \u00A0\n"), false);
  EXPECT_EQ(label.storedText, U8(kPedarShown));
  EXPECT_EQ(label.fontPath, "Font/vazir/Vazir-Bold");
  EXPECT_TRUE(label.centred);
}

TEST_F(TextUtilityTest, ForcedSetTranslatedTextShapesInAnyLanguage) {
  LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  label.width = 40;
  // The flag overrides the English setting for the shaping, the font and the centring alike.
  TextUtility::SetTranslatedText(label, "\u0641\u0627\u0631\u0633\u06CC", true);  // فارسی
  EXPECT_EQ(label.storedText, U8(U"\uFBFD\uFEB3\uFEAD\uFE8E\uFED3"));
  EXPECT_EQ(label.fontPath, "Font/vazir/Vazir-Bold");
  EXPECT_TRUE(label.centred);
}

TEST_F(TextUtilityTest, BreakIntoLinesFollowsTheLayout) {
  // Line starts are character indices: 0, 2 and 4 cut six letters into three pairs.
  label.forcedLineStarts = {0, 2, 4};
  EXPECT_EQ(TextUtility::BreakIntoLines(label, "aabbcc"), "aa\nbb\ncc");
  // The break in the text counts as character 1, so the line starting at 2 already follows one and
  // gets no second. The line starting at 4 gets a new one.
  EXPECT_EQ(TextUtility::BreakIntoLines(label, "a\nbbcc"), "a\nbb\ncc");
  EXPECT_EQ(TextUtility::LineEnding, '\n');
}

TEST_F(TextUtilityTest, BreakIntoLinesCountsCharactersNotBytes) {
  // Each of these letters takes two bytes in UTF-8, so a cut at byte 3 would split the second
  // letter.
  label.forcedLineStarts = {0, 3};
  EXPECT_EQ(TextUtility::BreakIntoLines(label, U8(kPedar + kSalam)), U8(kPedar + U"\n" + kSalam));
}

TEST_F(TextUtilityTest, BreakIntoLinesIgnoresALayoutThatMakesNoSense) {
  // The start at 4 is used. The 2 goes backwards, the second 4 repeats and 99 lies past the six
  // characters, so these three add no break.
  label.forcedLineStarts = {0, 4, 2, 4, 99};
  EXPECT_EQ(TextUtility::BreakIntoLines(label, "aabbcc"), "aabb\ncc");
}

}  // namespace
