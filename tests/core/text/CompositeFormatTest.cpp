// Numbered-placeholder insertion: filled, escaped, aligned and refused messages.
#include "core/text/CompositeFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using game::CompositeFormat;

// Runs a table of message formats through CompositeFormat::Apply and compares each result with the
// expected text. An empty optional stands for a refused format: a stray brace, a bad index or
// width, or an index with no argument.
struct FormatCase {
  const char* format;
  std::vector<std::string> arguments;
  std::optional<std::string> result;
};

// Width counts characters, not bytes: the two Persian letters take four bytes, yet width 3 adds
// one space. A longer argument is never cut, and text after the colon leaves the argument
// unchanged.
TEST(CompositeFormat, FillsEscapesAlignsOrRefuses) {
  const std::vector<FormatCase> cases = {
      {"path: {0}", {"/data"}, "path: /data"},
      {"{1} then {0} then {1}", {"a", "b"}, "b then a then b"},
      {"no placeholders", {}, "no placeholders"},
      {"{{literal}} {0}", {"x"}, "{literal} x"},
      {"[{0,5}]", {"ab"}, "[   ab]"},
      {"[{0,-5}]", {"ab"}, "[ab   ]"},
      {"[{0,2}]", {"long"}, "[long]"},
      {"[{0 , 3}]", {"a"}, "[  a]"},
      {"[{0,3}]", {"سل"}, "[ سل]"},
      {"{0:F2}", {"1.5"}, "1.5"},
      {"{0:a}}b}", {"v"}, "v"},
      {"{0}", {}, std::nullopt},
      {"{2}", {"a", "b"}, std::nullopt},
      {"open { brace", {"a"}, std::nullopt},
      {"close } brace", {"a"}, std::nullopt},
      {"{x}", {"a"}, std::nullopt},
      {"{0", {"a"}, std::nullopt},
      {"{0,}", {"a"}, std::nullopt},
      {"{0,99999999999}", {"a"}, std::nullopt},
      {"{99999999999}", {"a"}, std::nullopt},
      {"{0:{}", {"a"}, std::nullopt},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(CompositeFormat::Apply(c.format, c.arguments), c.result) << c.format;
  }
}

}  // namespace
