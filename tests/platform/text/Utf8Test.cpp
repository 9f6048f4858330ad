// UTF-8 reading and writing, including malformed input.
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One decoding case. The number of U+FFFD in the expected text matters as much as their presence:
// it fixes how many bytes one replacement stands for.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, ReadsCodePoints) { EXPECT_EQ(text::Utf8::Decode(GetParam().bytes), GetParam().expected); }

// A cut-off, overlong, surrogate or out-of-range sequence gives one replacement for the whole of
// it, while FF FE gives two. The literal before "b" is split because b is a hex digit and would
// otherwise be read as part of the \x82 escape.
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
  // The characters take 1, 2, 2, 3 and 4 bytes, which covers the four UTF-8 lengths.
  const std::u32string text = U"a\u00E9\u067E\uFB92\U0001F600";
  EXPECT_EQ(text::Utf8::Encode(text), "a\xC3\xA9\xD9\xBE\xEF\xAE\x92\xF0\x9F\x98\x80");
  EXPECT_EQ(text::Utf8::Decode(text::Utf8::Encode(text)), text);
}

TEST(Utf8, EncodeWritesReplacementForNonScalarValues) {
  // D800 is a surrogate and 110000 is one past the last code point. Both become EF BF BD, and the
  // x between them must survive.
  const std::u32string bad{char32_t{0xD800}, U'x', char32_t{0x110000}};
  EXPECT_EQ(text::Utf8::Encode(bad), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

}  // namespace
