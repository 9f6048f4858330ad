// Weighted random choice and 3-vectors read from text.
#include "core/config/MathTool.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/math/Random.h"
#include "support/LogCapture.h"

namespace {

using game::MathTool;

TEST(MathTool, WeightedChoiceFollowsTheWeights) {
  // The fixed seed makes the draws repeatable, so the test can't fail by chance from one run to
  // the next.
  engine::Random::InitState(7);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(MathTool::GetRandomKeyFromWeightDict({{"a", 0}, {"b", 5}}), "b");
  }
  std::map<std::string, int> counts;
  // With a chance of 1/4 for "a", the standard deviation is the root of 4000 · 1/4 · 3/4, about
  // 27.4, so a tolerance of 170 is about 6.2 of them.
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) ++counts[MathTool::GetRandomKeyFromWeightDict({{"a", 1}, {"b", 3}})];
  // The sum proves that each draw gave one of the two keys; a single "None" would make it fall
  // short.
  EXPECT_EQ(counts["a"] + counts["b"], kDraws);
  // Expected 1000 and 3000; the bounds are over 6 standard deviations wide.
  EXPECT_NEAR(counts["a"], 1000, 170);
}

TEST(MathTool, WeightedChoiceWithNothingToChooseIsNone) {
  // What counts is the total: it is 0 in the first three cases and -1 in the last, where the
  // positive weight of "b" isn't enough to make it drawable.
  const MathTool::WeightDict cases[] = {{}, {{"a", 0}}, {{"a", 0}, {"b", 0}}, {{"a", -3}, {"b", 2}}};
  for (const auto& dict : cases) EXPECT_EQ(MathTool::GetRandomKeyFromWeightDict(dict), "None");
}

TEST(MathTool, WeightsTooLargeToDrawAreRefusedNotWrapped) {
  testing_support::LogCapture log;
  // Each weight fits a 32-bit int, but their sum of 4,000,000,000 is above its limit of
  // 2,147,483,647. A wrapped sum would be negative and look like an ordinary empty choice, hence
  // the check for a log line.
  EXPECT_EQ(MathTool::GetRandomKeyFromWeightDict({{"a", 2'000'000'000}, {"b", 2'000'000'000}}), "None");
  EXPECT_TRUE(log.Contains("MathTool"));
}

struct VectorCase {
  const char* text;
  engine::Vector3 vector;
};

TEST(MathTool, VectorsReadFromText) {
  // The parentheses are optional, a fourth part is ignored, and blanks or tabs around parts are
  // skipped. Signs, exponents and a missing leading zero are accepted.
  const VectorCase cases[] = {
      {"(1.5, -2, 3)", {1.5f, -2.0f, 3.0f}},
      {"1.5, -2, 3", {1.5f, -2.0f, 3.0f}},
      {"(1.5,-2,3,9)", {1.5f, -2.0f, 3.0f}},
      {" ( +0.25 ,\t1e2, -.5 ) ", {0.25f, 100.0f, -0.5f}},
  };
  testing_support::LogCapture log;
  for (const VectorCase& c : cases) EXPECT_EQ(MathTool::GetVec3ByString(c.text), c.vector) << c.text;
  EXPECT_EQ(log.Count(), 0u);
}

struct BadVectorCase {
  const char* text;
  const char* line;
};

TEST(MathTool, MalformedVectorsAreLoggedAndGiveZero) {
  // The logged text has lost its parentheses. Parts are split at commas and parsed before they are
  // counted: "1;2;3" is one part that isn't a number, while "1, 2" parses and then falls short.
  // 1e99 is refused because it exceeds the range of a float.
  const BadVectorCase cases[] = {
      {"(1;2;3)", "Failed to parse Vector3 from string: 1;2;3\nError: '1;2;3' is not a number"},
      {"(1, 2)", "Failed to parse Vector3 from string: 1, 2\nError: the text has fewer than three parts"},
      {"", "Failed to parse Vector3 from string: \nError: '' is not a number"},
      {"(1, x, 3)", "Failed to parse Vector3 from string: 1, x, 3\nError: 'x' is not a number"},
      {"(1, 2, 3f)", "Failed to parse Vector3 from string: 1, 2, 3f\nError: '3f' is not a number"},
      {"(1,2,1e99)", "Failed to parse Vector3 from string: 1,2,1e99\nError: '1e99' is not a number"},
  };
  for (const BadVectorCase& c : cases) {
    // A new capture for each case keeps the count at exactly one line per bad text.
    testing_support::LogCapture log;
    EXPECT_EQ(MathTool::GetVec3ByString(c.text), engine::Vector3::zero()) << c.text;
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_EQ(lines[0].message, c.line);
    EXPECT_EQ(lines[0].type, engine::LogType::Error);
  }
}

TEST(MathTool, DataFileNumbersReadTheSameInEveryLanguage) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // The decimal separator is always a point, so "1,5" is refused whole instead of being read as 1
  // or 1.5.
  const Case floats[] = {{"1.5", 1.5f}, {" -2.25 ", -2.25f}, {"+3", 3.0f}, {"1e-1", 0.1f},
                         {"1,5", std::nullopt}, {"", std::nullopt}, {"x", std::nullopt}};
  for (const Case& c : floats) EXPECT_EQ(MathTool::ParseFloat(c.text), c.value) << c.text;
  EXPECT_EQ(MathTool::ParseInt(" 42 "), 42);
  EXPECT_EQ(MathTool::ParseInt("-7"), -7);
  // An integer must use up the whole text, so "1.5" isn't cut to 1, and a value beyond the range
  // of int gives nullopt rather than a wrapped number.
  EXPECT_EQ(MathTool::ParseInt("1.5"), std::nullopt);
  EXPECT_EQ(MathTool::ParseInt("99999999999"), std::nullopt);
}

}  // namespace
