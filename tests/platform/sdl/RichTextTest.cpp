// Rich-text tags into styled spans.
#include "sdl/RichText.h"

#include <gtest/gtest.h>

namespace {

using sdl::FontWeight;
using sdl::RichText;
using sdl::TextStyle;

const TextStyle kBase{{10, 20, 30, 255}, 20.0f, FontWeight::Regular};

// With Plain markup the parser leaves the tags in as ordinary characters, so the whole input comes
// back as one span.
TEST(RichText, PlainTextIsOneSpanEvenWithAngleBrackets) {
  const auto spans = RichText::Parse(U"a <b>b</b>", kBase, text::Markup::Plain);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, U"a <b>b</b>");
}

TEST(RichText, TagsChangeStyleAndAreNotDrawn) {
  const auto spans = RichText::Parse(U"x<color=#ff0000>r<b>B</b></color><size=40>S</size>y",
                                     kBase, text::Markup::RichText);
  // A new span starts where the style changes: x is plain, r is red, B is red and bold because the
  // inner tag adds to the outer one, S is back to the base colour at size 40, and y is plain
  // again.
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0].text, U"x");
  EXPECT_TRUE(spans[0].style == kBase);
  EXPECT_EQ(spans[1].text, U"r");
  EXPECT_EQ(spans[1].style.colour.r, 255);
  EXPECT_EQ(spans[1].style.colour.g, 0);
  EXPECT_EQ(spans[2].text, U"B");
  EXPECT_EQ(spans[2].style.weight, FontWeight::Bold);
  EXPECT_EQ(spans[2].style.colour.r, 255);
  EXPECT_EQ(spans[3].text, U"S");
  EXPECT_EQ(spans[3].style.size, 40.0f);
  EXPECT_EQ(spans[3].style.colour.r, 10);
  EXPECT_EQ(spans[4].text, U"y");
  EXPECT_TRUE(spans[4].style == kBase);
}

TEST(RichText, BadValuesKeepTheOuterStyleAndStrayEndsAreIgnored) {
  const auto spans =
      RichText::Parse(U"</b><size=big>a</size><color=nosuch>b</color><i>c</i>", kBase, text::Markup::RichText);
  // The tags with bad values are still removed from the text but change nothing. As a, b and c
  // then share the base style, they come out joined in one span.
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, U"abc");
  EXPECT_TRUE(spans[0].style == kBase);
}

TEST(RichText, IncompleteTagsAreText) {
  const auto spans = RichText::Parse(U"a < b <> c <x", kBase, text::Markup::RichText);
  ASSERT_EQ(spans.size(), 1u);
  // A lone bracket, an empty pair and a tag cut off by the end of the text all stay as they were
  // typed.
  EXPECT_EQ(spans[0].text, U"a < b <> c <x");
}

TEST(RichText, Colours) {
  struct Case {
    const char* text;
    bool valid;
    SDL_Color colour;
  };
  // Three digits are each doubled, so #f80 reads as ff, 88, 00, which is 255, 136, 0. Six digits
  // are opaque, and eight carry alpha last, where 80 is 128. Quotes around a name are dropped.
  // Four or ten digits, letters that are not hex and empty text are refused.
  const Case cases[] = {
      {"#ff8000", true, {255, 128, 0, 255}}, {"#FF800080", true, {255, 128, 0, 128}},
      {"#f80", true, {255, 136, 0, 255}},    {"red", true, {255, 0, 0, 255}},
      {"\"white\"", true, {255, 255, 255, 255}}, {"#ff80", false, {}},
      {"#gg0000", false, {}},               {"", false, {}},
      {"#ff00000000", false, {}},
  };
  for (const Case& c : cases) {
    const auto parsed = RichText::ParseColour(c.text);
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->r, c.colour.r) << c.text;
    EXPECT_EQ(parsed->g, c.colour.g) << c.text;
    EXPECT_EQ(parsed->b, c.colour.b) << c.text;
    EXPECT_EQ(parsed->a, c.colour.a) << c.text;
  }
}

TEST(RichText, LabelAlphaFadesColouredSpans) {
  TextStyle faded = kBase;
  // The tag's colour has no alpha of its own, so the 128 expected below can only come from the
  // label. Otherwise coloured words would stay solid while the label fades.
  faded.colour.a = 128;
  const auto spans = RichText::Parse(U"<color=#ffffff>a</color>", faded, text::Markup::RichText);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].style.colour.a, 128);
}

}  // namespace
