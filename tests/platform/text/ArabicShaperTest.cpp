// Shaping of Persian text into presentation forms, in display order.
#include "text/ArabicShaper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "encoding/Utf8.h"

namespace {

// Expected strings are written from the Unicode presentation-form charts (Forms-A for the Persian
// letters, Forms-B for the rest), in display order, left to right.
struct ShapeCase {
  const char* name;
  std::u32string logical;
  std::u32string display;
};

std::string Hex(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

class ArabicShaperForms : public testing::TestWithParam<ShapeCase> {};

TEST_P(ArabicShaperForms, ShapesIntoDisplayOrder) {
  const ShapeCase& c = GetParam();
  const std::u32string shaped = text::ArabicShaper::Shape(std::u32string_view(c.logical));
  EXPECT_EQ(Hex(shaped), Hex(c.display));
  // The UTF-8 entry point gives the same.
  EXPECT_EQ(text::ArabicShaper::Shape(std::string_view(encoding::Utf8::Encode(c.logical))),
            encoding::Utf8::Encode(c.display));
}

INSTANTIATE_TEST_SUITE_P(
    Words, ArabicShaperForms,
    testing::Values(
        // Initial, medial, final and isolated forms of Forms-B letters.
        ShapeCase{"KamAk", U"\u06A9\u0645\u06A9", U"\uFB8F\uFEE4\uFB90"},
        ShapeCase{"Mahi", U"\u0645\u0627\u0647\u06CC", U"\uFBFD\uFEEB\uFE8E\uFEE3"},
        ShapeCase{"Miz", U"\u0645\u06CC\u0632", U"\uFEB0\uFBFF\uFEE3"},
        ShapeCase{"Ghaleh", U"\u0642\u0644\u0639\u0647", U"\uFEEA\uFECC\uFEE0\uFED7"},
        ShapeCase{"LoneBeh", U"\u0628", U"\uFE8F"},
        // Lam-alef ligature, isolated and final.
        ShapeCase{"LamAlefAlone", U"\u0644\u0627", U"\uFEFB"},
        ShapeCase{"Salam", U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
        ShapeCase{"LamAlefMadda", U"\u0644\u0622", U"\uFEF5"},
        // Alef with madda and with hamza keep their own forms.
        ShapeCase{"Ab", U"\u0622\u0628", U"\uFE8F\uFE81"},
        ShapeCase{"HamzaAlef", U"\u0623\u0628", U"\uFE8F\uFE83"},
        // Peh: isolated, initial, medial, final.
        ShapeCase{"PehAlone", U"\u067E", U"\uFB56"},
        ShapeCase{"Pedar", U"\u067E\u062F\u0631", U"\uFEAD\uFEAA\uFB58"},
        ShapeCase{"Sepehr", U"\u0633\u067E\u0647\u0631", U"\uFEAE\uFEEC\uFB59\uFEB3"},
        ShapeCase{"Chap", U"\u0686\u067E", U"\uFB57\uFB7C"},
        // Tcheh: isolated, initial, medial, final.
        ShapeCase{"TchehAlone", U"\u0686", U"\uFB7A"},
        ShapeCase{"Chai", U"\u0686\u0627\u06CC", U"\uFBFC\uFE8E\uFB7C"},
        ShapeCase{"Panchar", U"\u067E\u0646\u0686\u0631", U"\uFEAE\uFB7D\uFEE8\uFB58"},
        ShapeCase{"Gach", U"\u06AF\u0686", U"\uFB7B\uFB94"},
        // Jeh joins only to the right: isolated and final.
        ShapeCase{"Zhaleh", U"\u0698\u0627\u0644\u0647", U"\uFEEA\uFEDF\uFE8D\uFB8A"},
        ShapeCase{"Mozheh", U"\u0645\u0698\u0647", U"\uFEE9\uFB8B\uFEE3"},
        // Gaf: isolated, initial, medial, final.
        ShapeCase{"Barg", U"\u0628\u0631\u06AF", U"\uFB92\uFEAE\uFE91"},
        ShapeCase{"Gorbeh", U"\u06AF\u0631\u0628\u0647", U"\uFEEA\uFE91\uFEAE\uFB94"},
        ShapeCase{"Angur", U"\u0627\u0646\u06AF\u0648\u0631", U"\uFEAD\uFEEE\uFB95\uFEE7\uFE8D"},
        ShapeCase{"Sang", U"\u0633\u0646\u06AF", U"\uFB93\uFEE8\uFEB3"},
        // Two words read right to left as a whole.
        ShapeCase{"SalamDonya", U"\u0633\u0644\u0627\u0645 \u062F\u0646\u06CC\u0627",
                  U"\uFE8E\uFBFF\uFEE7\uFEA9 \uFEE1\uFEFC\uFEB3"},
        // Diacritics stay, after their letter; they do not break the joining.
        ShapeCase{"Fatha", U"\u0628\u064E", U"\uFE8F\u064E"},
        ShapeCase{"Bacheh", U"\u0628\u0686\u0651\u0647", U"\uFEEA\uFB7D\u0651\uFE91"},
        ShapeCase{"SalamFatha", U"\u0633\u064E\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3\u064E"},
        // The zero-width non-joiner stops the joining and stays in place.
        ShapeCase{"Miravam", U"\u0645\u06CC\u200C\u0631\u0648\u0645",
                  U"\uFEE1\uFEED\uFEAD\u200C\uFBFD\uFEE3"}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    DigitsAndLatin, ArabicShaperForms,
    testing::Values(
        ShapeCase{"WesternDigitsKeepOrder", U"\u0633\u0637\u062D 12", U"12 \uFEA2\uFEC4\uFEB3"},
        ShapeCase{"PersianDigitsKeepOrder", U"\u06F1\u06F2 \u0633\u06A9\u0647",
                  U"\uFEEA\uFB91\uFEB3 \u06F1\u06F2"},
        ShapeCase{"LatinRunKeepsOrder", U"Gildmere Castle \u0642\u0644\u0639\u0647",
                  U"\uFEEA\uFECC\uFEE0\uFED7 Gildmere Castle"},
        ShapeCase{"LatinAfterPersian", U"\u0628\u0627\u0632\u06CC Gildmere",
                  U"Gildmere \uFBFC\uFEAF\uFE8E\uFE91"},
        ShapeCase{"ParenthesesMirrored", U"(\u067E\u062F\u0631)", U"(\uFEAD\uFEAA\uFB58)"},
        ShapeCase{"PlainLatinUnchanged", U"Hello, World!", U"Hello, World!"},
        ShapeCase{"DigitsOnlyUnchanged", U"12:30", U"12:30"},
        ShapeCase{"Empty", U"", U""}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Lines, ArabicShaperForms,
    testing::Values(
        // Each line on its own, lines kept in their order.
        ShapeCase{"TwoPersianLines", U"\u0633\u0644\u0627\u0645\n\u067E\u062F\u0631",
                  U"\uFEE1\uFEFC\uFEB3\n\uFEAD\uFEAA\uFB58"},
        ShapeCase{"PersianThenLatinLine", U"\u067E\u062F\u0631\nHello", U"\uFEAD\uFEAA\uFB58\nHello"},
        ShapeCase{"NoJoiningAcrossLines", U"\u0628\n\u0628", U"\uFE8F\n\uFE8F"},
        ShapeCase{"CarriageReturnStaysAtLineEnd", U"\u067E\u062F\u0631 1\r\n\u0628",
                  U"1 \uFEAD\uFEAA\uFB58\r\n\uFE8F"},
        ShapeCase{"EmptyLinesKept", U"\n\u0628\n", U"\n\uFE8F\n"}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(ArabicShaper, MalformedUtf8IsShownAsReplacementNotDropped) {
  EXPECT_EQ(text::ArabicShaper::Shape(std::string_view("\xD9\xBE\xFF")),
            encoding::Utf8::Encode(U"\uFFFD\uFB56"));
}

}  // namespace

namespace {

TEST(ArabicShaper, SourceIndexPointsEveryDisplayCharacterAtItsLogicalOne) {
  // "پدر 12\nسلام": the first line is reversed with its number kept, the ligature of the second
  // takes the alef's index and the lam has no character of its own.
  std::vector<std::size_t> sources;
  const std::u32string shaped =
      text::ArabicShaper::Shape(std::u32string_view(U"\u067E\u062F\u0631 12\n\u0633\u0644\u0627\u0645"), sources);
  EXPECT_EQ(Hex(shaped), Hex(U"12 \uFEAD\uFEAA\uFB58\n\uFEE1\uFEFC\uFEB3"));
  EXPECT_EQ(sources, (std::vector<std::size_t>{4, 5, 3, 2, 1, 0, 6, 10, 9, 7}));
}

TEST(ArabicShaper, SourceIndexOfUnshapedTextIsIdentity) {
  std::vector<std::size_t> sources{99};
  EXPECT_EQ(text::ArabicShaper::Shape(std::u32string_view(U"ab\nc"), sources), U"ab\nc");
  EXPECT_EQ(sources, (std::vector<std::size_t>{0, 1, 2, 3}));
}

}  // namespace
