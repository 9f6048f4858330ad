// Persian shaping for labels: plain text, and rich text with its tags kept around the words.
#include "core/text/UIPersianUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Utf8.h"

namespace {

using game::UIPersianUtils;

// Expected display strings are written in presentation forms from the Unicode charts, left to
// right as drawn.
std::string U8(const std::u32string& s) { return text::Utf8::Encode(s); }

// Logical text is shaped into presentation forms and compared with strings spelled in drawing
// order, so each shown constant begins with its word's last letter. Plain text is shaped line by
// line. With tags, the words are turned round while each tag pair must still open on the left and
// close on the right of the same letters. The last tests cover the helpers that cut text into tags
// and words, and that look up start and end tags by number.
const std::u32string kSalamShown = U"\uFEE1\uFEFC\uFEB3";         // سلام
const std::u32string kDonyaShown = U"\uFE8E\uFBFF\uFEE7\uFEA9";   // دنیا
const std::u32string kPedarShown = U"\uFEAD\uFEAA\uFB58";         // پدر
const std::u32string kSalam = U"\u0633\u0644\u0627\u0645";
const std::u32string kDonya = U"\u062F\u0646\u06CC\u0627";
const std::u32string kPedar = U"\u067E\u062F\u0631";

TEST(UIPersianUtils, ToPersianShapesEachLineIntoDisplayOrder) {
  // Lines keep their order and are turned round one at a time. The digit follows its word in
  // reading order, so it is drawn to the left of it.
  EXPECT_EQ(UIPersianUtils::ToPersian(U8(kSalam + U" " + kDonya + U"\n" + kPedar + U" 3")),
            U8(kDonyaShown + U" " + kSalamShown + U"\n3 " + kPedarShown));
}

TEST(UIPersianUtils, ToPersianKeepsAlefWithHamzaAndAlefWithMaddaApart) {
  // أب and آب: different words, each keeping its own alef.
  EXPECT_EQ(UIPersianUtils::ToPersian(U8(U"\u0623\u0628")), U8(U"\uFE8F\uFE83"));
  // The two results differ in the alef alone, U+FE83 against U+FE81. Folding both into a plain
  // alef would make the words look the same.
  EXPECT_EQ(UIPersianUtils::ToPersian(U8(U"\u0622\u0628")), U8(U"\uFE8F\uFE81"));
}

struct MetaCase {
  // Used as the test's name suffix, so letters and digits without spaces.
  const char* name;
  std::u32string logical;
  std::u32string display;
};

class ToPersianWithMeta : public testing::TestWithParam<MetaCase> {};

TEST_P(ToPersianWithMeta, KeepsTagsAroundTheirWords) {
  // Both sides are UTF-8, while the table is written in UTF-32 so that each letter is one element.
  EXPECT_EQ(UIPersianUtils::ToPersianWithMeta(U8(GetParam().logical)), U8(GetParam().display));
}

// Tag positions cannot be copied from the logical text. In TagAfterALigature the tag stands after
// five characters, but the first word and its space shape into four glyphs. Turning a line round
// would also put the end tag before its start tag, so the pair has to swap places. Numbers keep
// their digit order, and a lone less-than sign is mirrored because it is drawn in right to left
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToPersianWithMeta,
    testing::Values(
        MetaCase{"BoldWord", U"<b>" + kSalam + U"</b>", U"<b>" + kSalamShown + U"</b>"},
        MetaCase{"BoldFirstWordOfTwo", U"<b>" + kSalam + U"</b> " + kDonya,
                 kDonyaShown + U" <b>" + kSalamShown + U"</b>"},
        // The ligature before the tag makes the shaped text one letter shorter.
        MetaCase{"TagAfterALigature", kSalam + U" <b>" + kDonya + U"</b>",
                 U"<b>" + kDonyaShown + U"</b> " + kSalamShown},
        MetaCase{"ColourWithValue", U"<color=#ff0000>" + kPedar + U"</color> " + kSalam,
                 kSalamShown + U" <color=#ff0000>" + kPedarShown + U"</color>"},
        MetaCase{"Nested", U"<size=40><b>" + kPedar + U"</b> " + kSalam + U"</size>",
                 U"<size=40>" + kSalamShown + U" <b>" + kPedarShown + U"</b></size>"},
        MetaCase{"NumberInATag", U"<b>12</b> \u0633\u06A9\u0647",
                 U"\uFEEA\uFB91\uFEB3 <b>12</b>"},
        // Letters join across a tag inside a word: پ of پدر stays initial.
        MetaCase{"TagInsideAWord", U"<b>\u067E</b>\u062F\u0631",
                 U"\uFEAD\uFEAA<b>\uFB58</b>"},
        MetaCase{"OneLineBoldOfTwo", U"<b>" + kSalam + U"</b>\n" + kPedar,
                 U"<b>" + kSalamShown + U"</b>\n" + kPedarShown},
        MetaCase{"TagAcrossALineBreak", U"<b>" + kSalam + U"\n" + kPedar + U"</b>",
                 U"<b>" + kSalamShown + U"\n" + kPedarShown + U"</b>"},
        MetaCase{"UnclosedTagIsClosed", U"<b>" + kPedar, U"<b>" + kPedarShown + U"</b>"},
        MetaCase{"EndTagClosingNothingIsDropped", kPedar + U"</b>", kPedarShown},
        MetaCase{"LoneLessThanIsText", kPedar + U" < 5", U"5 > " + kPedarShown},
        MetaCase{"NoTags", kSalam, kSalamShown},
        MetaCase{"PlainAsciiUnchanged", U"Level 12 - Go!", U"Level 12 - Go!"},
        MetaCase{"AsciiWithTagsUnchanged", U"<b>Level</b> 5", U"<b>Level</b> 5"},
        MetaCase{"Empty", U"", U""}),
    [](const testing::TestParamInfo<MetaCase>& info) { return info.param.name; });

TEST(UIPersianUtils, SplitTagsCutsBeforeLessThanAndAfterGreaterThan) {
  // The signs stay with their pieces, so joining the pieces gives the input back.
  EXPECT_EQ(UIPersianUtils::SplitTags("a<b>c</b>d"),
            (std::vector<std::string>{"a", "<b>", "c", "</b>", "d"}));
  EXPECT_EQ(UIPersianUtils::SplitTags("<i><b>x"), (std::vector<std::string>{"<i>", "<b>", "x"}));
  // A less-than sign with no partner still starts a piece, which runs to the end of the text.
  EXPECT_EQ(UIPersianUtils::SplitTags("a < b"), (std::vector<std::string>{"a ", "< b"}));
  EXPECT_TRUE(UIPersianUtils::SplitTags("").empty());
}

TEST(UIPersianUtils, FindStartTagCountsStartTagsFromTheStart) {
  const std::vector<std::string> pieces{"<b>", "x", "<i>", "y", "</i>", "</b>"};
  EXPECT_EQ(UIPersianUtils::FindStartTag(pieces, 1), "<b>");
  EXPECT_EQ(UIPersianUtils::FindStartTag(pieces, 2), "<i>");
  // Counting starts at 1. Both zero and a number past the last start tag give an empty string.
  EXPECT_EQ(UIPersianUtils::FindStartTag(pieces, 3), "");
  EXPECT_EQ(UIPersianUtils::FindStartTag(pieces, 0), "");
}

TEST(UIPersianUtils, FindEndTagCountsEndTagsFromTheEnd) {
  const std::vector<std::string> pieces{"<b>", "x", "<i>", "y", "</i>", "</b>"};
  // Counting from the back makes equal numbers pair up in nested tags: 1 is the outer <b> with
  // </b>, 2 the inner <i> with </i>.
  EXPECT_EQ(UIPersianUtils::FindEndTag(pieces, 1), "</b>");
  EXPECT_EQ(UIPersianUtils::FindEndTag(pieces, 2), "</i>");
  EXPECT_EQ(UIPersianUtils::FindEndTag(pieces, 3), "");
  // A less-than sign inside ordinary text is not taken for an end tag.
  EXPECT_EQ(UIPersianUtils::FindEndTag({"x < y"}, 1), "");
}

}  // namespace
