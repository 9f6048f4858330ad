// Percent-encoding of forms and queries.
#include "net/UrlEncoding.h"

#include <gtest/gtest.h>

namespace {

// Checks percent-encoding at three levels: single strings, form bodies and queries appended to a
// URL. Forms write a space as a plus sign, while appended queries write it as %20. Encoding works
// on bytes, not characters, so a two-byte UTF-8 letter becomes two escapes.
TEST(UrlEncoding, EncodesEveryReservedByte) {
  struct Case {
    // A std::string and not a char pointer, so that the row with a NUL byte keeps both its bytes
    // and yields %00%FF.
    std::string text;
    net::SpaceEncoding spaces;
    std::string encoded;
  };
  const Case cases[] = {
      {"AZaz09-_.~", net::SpaceEncoding::Plus, "AZaz09-_.~"},
      {"a b", net::SpaceEncoding::Plus, "a+b"},
      {"a b", net::SpaceEncoding::Percent, "a%20b"},
      {"a+b&c=d%", net::SpaceEncoding::Plus, "a%2Bb%26c%3Dd%25"},
      {"/?#\n", net::SpaceEncoding::Plus, "%2F%3F%23%0A"},
      {"سل", net::SpaceEncoding::Plus, "%D8%B3%D9%84"},
      {std::string("\0\xff", 2), net::SpaceEncoding::Plus, "%00%FF"},
      {"", net::SpaceEncoding::Plus, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(net::UrlEncode(c.text, c.spaces), c.encoded) << c.text;
}

TEST(UrlEncoding, FormJoinsFieldsInOrder) {
  EXPECT_EQ(net::EncodeForm({{"data", "x y"}, {"platform", "Android"}, {"version", "123"}}),
            "data=x+y&platform=Android&version=123");
  EXPECT_EQ(net::EncodeForm({}), "");
}

TEST(UrlEncoding, QueryIsAppendedWithTheRightSeparator) {
  // The separator depends on the URL: a question mark if it has none, an ampersand after an
  // existing query, and nothing if it already ends in a question mark. An empty field list leaves
  // the URL unchanged.
  const net::FormFields q = {{"lang", "en"}, {"token", "a b"}};
  EXPECT_EQ(net::AppendQuery("ws://h/ws", q), "ws://h/ws?lang=en&token=a%20b");
  EXPECT_EQ(net::AppendQuery("ws://h/ws?x=1", q), "ws://h/ws?x=1&lang=en&token=a%20b");
  EXPECT_EQ(net::AppendQuery("ws://h/ws?", q), "ws://h/ws?lang=en&token=a%20b");
  EXPECT_EQ(net::AppendQuery("ws://h/ws", {}), "ws://h/ws");
}

}  // namespace
