// Word wrapping at a width with a fixed-advance font.
#include "text/LineWrapper.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using text::LineWrapper;
using text::Markup;
using Starts = std::vector<std::size_t>;

// Every character one unit wide, so widths read as character counts.
float Unit(char32_t) { return 1.0f; }

// One wrapping case. The expected list holds the index at which each line begins, counted in
// characters of the text, so it starts with 0 even when the text is empty and has one entry more
// than the number of breaks.
struct WrapCase {
  const char* name;
  std::u32string text;
  float width;
  Markup markup;
  Starts expected;
};

class LineWrapperCases : public testing::TestWithParam<WrapCase> {};

TEST_P(LineWrapperCases, FindsLineStarts) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(LineWrapper::LineStarts(c.text, c.width, Unit, c.markup), c.expected);
}

// With unit advances the numbers can be counted by hand. "aaa bbb ccc" at 8 has "aaa bbb" on the
// first line and ccc opens the next at index 8. Trailing spaces may pass the edge, so "aaa   bbb"
// at 4 breaks at 6. In "a bcdef" at 3 the long word first moves down whole, to 2, and is then cut
// after three characters, at 5. A final newline opens an empty last line, and a zero width still
// honours explicit breaks.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineWrapperCases,
    testing::Values(
        WrapCase{"FitsOnOneLine", U"aaa bbb", 7.0f, Markup::Plain, Starts{0}},
        WrapCase{"BreaksBeforeTheWordThatPassesTheEdge", U"aaa bbb ccc", 8.0f, Markup::Plain,
                 Starts{0, 8}},
        WrapCase{"SpacesHangOnTheLineAbove", U"aaa   bbb", 4.0f, Markup::Plain, Starts{0, 6}},
        WrapCase{"EveryWordItsOwnLine", U"aa bb cc", 3.0f, Markup::Plain, Starts{0, 3, 6}},
        WrapCase{"LongWordCutBetweenCharacters", U"abcdefg", 3.0f, Markup::Plain,
                 Starts{0, 3, 6}},
        WrapCase{"LongWordAfterShortOne", U"a bcdef", 3.0f, Markup::Plain, Starts{0, 2, 5}},
        WrapCase{"ExplicitBreaksKept", U"aa\nbb\n", 10.0f, Markup::Plain, Starts{0, 3, 6}},
        WrapCase{"ExplicitBreakResetsWidth", U"aaa\naaa b", 4.0f, Markup::Plain,
                 Starts{0, 4, 8}},
        WrapCase{"PersianWordsWrapLikeAnyOther", U"\u0633\u0644\u0627\u0645 \u062F\u0646\u06CC\u0627",
                 5.0f, Markup::Plain, Starts{0, 5}},
        WrapCase{"TagsHaveNoWidthInRichText", U"<b>aaa</b> bbb", 7.0f, Markup::RichText, Starts{0}},
        WrapCase{"TagsAreCharactersInPlainText", U"<b>aaa</b> bbb", 7.0f, Markup::Plain,
                 Starts{0, 7}},
        WrapCase{"TagMovesWithTheWordItOpens", U"aaa <b>bbb</b>", 5.0f, Markup::RichText,
                 Starts{0, 4}},
        WrapCase{"BareLessThanIsACharacter", U"a < b c", 5.0f, Markup::RichText, Starts{0, 6}},
        WrapCase{"ZeroWidthWrapsNothing", U"aaa bbb\nc", 0.0f, Markup::Plain, Starts{0, 8}},
        WrapCase{"NegativeWidthWrapsNothing", U"aaa bbb", -3.0f, Markup::Plain, Starts{0}},
        WrapCase{"NaNWidthWrapsNothing", U"aaa bbb", std::numeric_limits<float>::quiet_NaN(),
                 Markup::Plain, Starts{0}},
        WrapCase{"Empty", U"", 5.0f, Markup::Plain, Starts{0}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

// Non-uniform advances show that widths are summed through the callback rather than counted as
// characters.
TEST(LineWrapper, UsesTheGivenAdvances) {
  // Wide 'W' (3 units) against narrow 'i' (1 unit) at width 6: "iii WW" does not fit, "iii W" does.
  const auto advance = [](char32_t c) { return c == U'W' ? 3.0f : 1.0f; };
  // "iii W" is 3 + 1 + 3 = 7 units and just fits, the limit being inclusive. The following space
  // hangs, so the next line starts at 6.
  EXPECT_EQ(LineWrapper::LineStarts(U"iii W iii", 7.0f, advance, Markup::Plain), (Starts{0, 6}));
  // "iii WW" would need 3 + 1 + 6 = 10 units, so the second word moves down to index 4, where its
  // 6 units fit.
  EXPECT_EQ(LineWrapper::LineStarts(U"iii WW", 7.0f, advance, Markup::Plain), (Starts{0, 4}));
}

}  // namespace
