// The legacy version service's rule: forced and optional updates, the stored version that makes
// the optional one come once per newest version, and answers that only let the loading go on.
#include "startup/LegacyVersionRule.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

using game::LegacyVersionRule;
using Action = LegacyVersionRule::Action;

struct RuleCase {
  const char* answer;
  std::optional<int32_t> native;
  int32_t stored;
  Action action;
  bool connected;
  std::vector<int32_t> saved;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << "answer \"" << c.answer << "\", native " << (c.native ? std::to_string(*c.native) : "none") << ", stored "
      << c.stored;
}

class LegacyVersionRuleTest : public testing::TestWithParam<RuleCase> {};

const RuleCase kCases[] = {
    // Forced: a newer version with part 1 "0", or a must-update bound at or above this build.
    {"1100#0#x#900", 1072, -1, Action::ForceUpdate, true, {}},
    {"1072#1#x#1072", 1072, 1072, Action::ForceUpdate, true, {}},
    {"1000#1#x#2000", 1072, 1072, Action::ForceUpdate, true, {}},
    // Optional, offered once: this build is stored first, then the newest version.
    {"1100#1#x#900", 1072, -1, Action::OfferUpdate, true, {1072, 1100}},
    {"1100#1#x#900", 1072, 1072, Action::OfferUpdate, true, {1100}},
    {"1100#1#x#900", 1072, 1100, Action::Continue, true, {}},
    {"1200#1#x#900", 1072, 1100, Action::OfferUpdate, true, {1200}},
    // Up to date: the newest version is stored, nothing offered.
    {"1072#1#x#900", 1072, -1, Action::Continue, true, {1072}},
    {"1000#0#x#900", 1072, 1072, Action::Continue, true, {1000}},
    {"1072#0#x#900", 1072, 1072, Action::Continue, true, {}},
    // Nothing to weigh, or parts that are missing or not numbers.
    {"", 1072, -1, Action::Continue, false, {}},
    {"NoData", 1072, -1, Action::Continue, false, {}},
    {"1100#1#x", 1072, -1, Action::Continue, true, {}},
    {"1100", 1072, -1, Action::Continue, true, {}},
    {"abc#0#x#900", 1072, -1, Action::Continue, true, {}},
    {"1100#0#x#nine", 1072, -1, Action::Continue, true, {}},
    {"1100#0#x#99999999999", 1072, -1, Action::Continue, true, {}},
    {"1100#0#x#900", std::nullopt, -1, Action::Continue, true, {}},
    // Blanks around a number are read; part 2 and any further part are ignored.
    {" 1100 #1#anything#900\n", 1072, 1100, Action::Continue, true, {}},
    {"1100#1##900#extra", 1072, 1100, Action::Continue, true, {}},
};

TEST_P(LegacyVersionRuleTest, DecidesTheDialogAndTheStoredVersions) {
  const RuleCase& c = GetParam();
  const LegacyVersionRule::Outcome outcome = LegacyVersionRule::Decide(c.native, c.answer, c.stored);
  EXPECT_EQ(outcome.action, c.action);
  EXPECT_EQ(outcome.connected, c.connected);
  EXPECT_EQ(outcome.savedVersions, c.saved);
}

INSTANTIATE_TEST_SUITE_P(Answers, LegacyVersionRuleTest, testing::ValuesIn(kCases));

TEST(LegacyVersionRule, NativeVersionDropsEveryDot) {
  EXPECT_EQ(LegacyVersionRule::NativeVersion("1.072"), 1072);
  EXPECT_EQ(LegacyVersionRule::NativeVersion("1.0.7.2"), 1072);
  EXPECT_EQ(LegacyVersionRule::NativeVersion("107"), 107);
  EXPECT_EQ(LegacyVersionRule::NativeVersion("1.0-beta"), std::nullopt);
  EXPECT_EQ(LegacyVersionRule::NativeVersion(""), std::nullopt);
  EXPECT_EQ(LegacyVersionRule::NativeVersion("99.999.999.999"), std::nullopt);
}

}  // namespace
