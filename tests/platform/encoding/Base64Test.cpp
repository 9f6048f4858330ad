// Base64 in both alphabets: what the server key's credentials and the tokens' parts need.
#include "encoding/Base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using encoding::Base64Alphabet;
using encoding::Base64Decode;
using encoding::Base64Encode;

struct DecodeCase {
  const char* name;
  const char* text;
  Base64Alphabet alphabet;
  std::optional<std::string> expected;
};

class Base64Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decoding, ReadsWhatTheAlphabetAllows) {
  EXPECT_EQ(Base64Decode(GetParam().text, GetParam().alphabet), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decoding,
    testing::Values(DecodeCase{"UrlUnderscore", "Pz8_", Base64Alphabet::Url, "???"},
                    DecodeCase{"UrlDash", "Pj4-", Base64Alphabet::Url, ">>>"},
                    DecodeCase{"UrlOneByteUnpadded", "YQ", Base64Alphabet::Url, "a"},
                    DecodeCase{"UrlTwoBytesUnpadded", "YWI", Base64Alphabet::Url, "ab"},
                    DecodeCase{"UrlPadded", "YWI=", Base64Alphabet::Url, "ab"},
                    DecodeCase{"UrlLoneLastLetter", "Y", Base64Alphabet::Url, std::nullopt},
                    DecodeCase{"UrlRefusesStandardLetters", "Pz8/", Base64Alphabet::Url, std::nullopt},
                    DecodeCase{"StandardPadded", "dGVzdGtleTo=", Base64Alphabet::Standard, "testkey:"},
                    DecodeCase{"StandardUnpadded", "dGVzdGtleTo", Base64Alphabet::Standard, "testkey:"},
                    DecodeCase{"StandardRefusesUrlLetters", "Pz8_", Base64Alphabet::Standard, std::nullopt},
                    DecodeCase{"PaddingInsideIsRefused", "YQ==YQ==", Base64Alphabet::Standard, std::nullopt},
                    DecodeCase{"Empty", "", Base64Alphabet::Standard, std::string()}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(Base64, StandardEncodingIsPadded) {
  EXPECT_EQ(Base64Encode("defaultkey:"), "ZGVmYXVsdGtleTo=");
  EXPECT_EQ(Base64Encode("a"), "YQ==");
  EXPECT_EQ(Base64Encode("???>>>a", Base64Alphabet::Url), "Pz8_Pj4-YQ") << "URL letters, no padding";
}

TEST(Base64, BothAlphabetsRoundTripEveryLength) {
  std::string bytes;
  for (int i = 0; i < 40; ++i) {
    bytes.push_back(static_cast<char>(i * 37 + 11));
    const std::string url = Base64Encode(bytes, Base64Alphabet::Url);
    EXPECT_EQ(url.find_first_of("+/="), std::string::npos) << "token parts carry no padding";
    EXPECT_EQ(Base64Decode(url, Base64Alphabet::Url), bytes);
    const std::string standard = Base64Encode(bytes);
    EXPECT_EQ(standard.size() % 4, 0u);
    EXPECT_EQ(Base64Decode(standard), bytes);
  }
}

}  // namespace
