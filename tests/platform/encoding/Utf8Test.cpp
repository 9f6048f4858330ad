// UTF-8 reading and writing, including malformed input.
#include "encoding/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Passes UTF-8 byte strings, whole and damaged, through Decode, Encode, Utf16Length,
// TruncateUtf16, Read and IsValid and compares the results. Each case struct is one row of a
// table: the TEST_P body of its suite hands the row's input to one function, and the row's name
// becomes the suffix of the test's name. Damage is expected to come back as U+FFFD, as a status
// with a length, or as false, not as an exception. The tests share no state, so their order does
// not matter.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, ReadsCodePoints) { EXPECT_EQ(encoding::Utf8::Decode(GetParam().bytes), GetParam().expected); }

// How many bytes one U+FFFD stands for is fixed here. A sequence cut short gives one for the bytes
// that are there (E2 82 before the b), a complete but forbidden one gives one for its whole length
// (F4 90 80 80), and FF FE gives two because neither byte can start a character. The literal is
// split before "b" since b is a hex digit and would be read as part of the \x82 escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    testing::Values(
        DecodeCase{"Ascii", "abc 12", U"abc 12"},
        DecodeCase{"TwoBytes", "\xD9\xBE", U"\u067E"},
        DecodeCase{"ThreeBytes", "\xEF\xBB\xBB", U"\uFEFB"},
        DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        DecodeCase{"CutOffSequenceThenAscii", "a\xE2\x82" "b", U"a\uFFFDb"},
        DecodeCase{"CutOffAtEnd", "a\xD9", U"a\uFFFD"},
        DecodeCase{"StrayContinuation", "\x80x", U"\uFFFDx"},
        DecodeCase{"Overlong", "\xC0\xAF", U"\uFFFD"},
        DecodeCase{"Surrogate", "\xED\xA0\x80", U"\uFFFD"},
        DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", U"\uFFFD"},
        DecodeCase{"InvalidLead", "\xFF\xFE", U"\uFFFD\uFFFD"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(Utf8, EncodeRoundTripsEveryLength) {
  // One character or more of each encoded length: 1, 2, 2, 3 and 4 bytes, 12 in all.
  const std::u32string text = U"a\u00E9\u067E\uFB92\U0001F600";
  EXPECT_EQ(encoding::Utf8::Encode(text), "a\xC3\xA9\xD9\xBE\xEF\xAE\x92\xF0\x9F\x98\x80");
  EXPECT_EQ(encoding::Utf8::Decode(encoding::Utf8::Encode(text)), text);
}

TEST(Utf8, EncodeWritesReplacementForNonScalarValues) {
  const std::u32string bad{char32_t{0xD800}, U'x', char32_t{0x110000}};
  EXPECT_EQ(encoding::Utf8::Encode(bad), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(Utf8, Utf16LengthCountsCharactersAboveTheBasicPlaneTwice) {
  // One unit for a, one for the two-byte letter and two for the four-byte character, which needs a
  // surrogate pair: 1 + 1 + 2 = 4.
  EXPECT_EQ(encoding::Utf8::Utf16Length("a\xD9\xBE\xF0\x9F\x98\x80"), 4u);
  EXPECT_EQ(encoding::Utf8::Utf16Length("\xFF"), 1u) << "a bad byte is one replacement character";
}

struct TruncateCase {
  const char* name;
  std::string bytes;
  // The limit in UTF-16 code units, not in bytes or characters.
  std::size_t units;
  std::string expected;
};

class Utf8Truncate : public testing::TestWithParam<TruncateCase> {};

TEST_P(Utf8Truncate, KeepsWholeCharactersWithinTheLimit) {
  EXPECT_EQ(encoding::Utf8::TruncateUtf16(GetParam().bytes, GetParam().units), GetParam().expected);
}

// A character that does not fit is dropped whole: after a (1 unit) the pair needs 2 more, so a
// limit of 2 keeps only a and a limit of 3 keeps both. The cut-off E2 82 counts as one unit, yet
// its own bytes are kept and not rewritten as U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Truncate,
    testing::Values(TruncateCase{"Shorter", "ab", 5, "ab"},
                    TruncateCase{"PersianLetters", "\xD9\xBE\xD9\xBE\xD9\xBE", 2, "\xD9\xBE\xD9\xBE"},
                    TruncateCase{"PairNotSplit", "a\xF0\x9F\x98\x80", 2, "a"},
                    TruncateCase{"PairFits", "a\xF0\x9F\x98\x80", 3, "a\xF0\x9F\x98\x80"},
                    TruncateCase{"CutOffSequenceIsOneUnit", "\xE2\x82" "ab", 2, "\xE2\x82" "a"},
                    TruncateCase{"Zero", "abc", 0, ""}),
    [](const testing::TestParamInfo<TruncateCase>& info) { return info.param.name; });

struct StepCase {
  const char* name;
  std::string bytes;
  encoding::Utf8::Status status;
  std::size_t length;
};

class Utf8Step : public testing::TestWithParam<StepCase> {};

// The byte walkers (the save password, the save format's strings) tell these apart.
TEST_P(Utf8Step, TellsHowTheFirstCharacterIsFormed) {
  const encoding::Utf8::Char c = encoding::Utf8::Read(GetParam().bytes, 0);
  EXPECT_EQ(c.status, GetParam().status);
  EXPECT_EQ(c.length, GetParam().length);
}

// The length tells a walker how far to move on: the whole sequence when Malformed, only the bytes
// before the break when CutOff, and a single byte when BadLead. F8 is therefore stepped over
// alone, although a continuation byte follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Step,
    testing::Values(StepCase{"Ascii", "a", encoding::Utf8::Status::Valid, 1},
                    StepCase{"ThreeBytes", "\xE2\x82\xAC", encoding::Utf8::Status::Valid, 3},
                    StepCase{"Overlong", "\xC0\xAF", encoding::Utf8::Status::Malformed, 2},
                    StepCase{"Surrogate", "\xED\xA0\x80", encoding::Utf8::Status::Malformed, 3},
                    StepCase{"CutOff", "\xE2\x82" "b", encoding::Utf8::Status::CutOff, 2},
                    StepCase{"StrayContinuation", "\x80", encoding::Utf8::Status::BadLead, 1},
                    StepCase{"FiveByteLead", "\xF8\x80", encoding::Utf8::Status::BadLead, 1}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST(Utf8, ValidOnlyWhenEveryCharacterIs) {
  EXPECT_TRUE(encoding::Utf8::IsValid("\xD9\x82\xD9\x84 ok"));
  EXPECT_TRUE(encoding::Utf8::IsValid(""));
  // The good prefix makes sure the check goes on past the first character.
  EXPECT_FALSE(encoding::Utf8::IsValid("ok\xC0\xAF"));
  EXPECT_FALSE(encoding::Utf8::IsValid("ok\xD9"));
}

}  // namespace
