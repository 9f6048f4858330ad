// AnimatorController: the JSON description and its checks.
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

using engine::AnimatorController;

// Feeds JSON text to AnimatorController::Parse and checks either the controller it builds or the
// log line it leaves when it refuses. A good description comes back as a pointer whose states,
// parameters and transitions are then read directly; a bad one gives null, and the reason is found
// only in the log that the fixture captures. The table of bad descriptions covers the rules a
// controller has to meet before an animator may run it.
class AnimatorControllerTest : public testing_support::EngineFixture {};

TEST_F(AnimatorControllerTest, ReadsStatesParametersAndTransitions) {
  const auto c = AnimatorController::Parse(R"({
    "name": "Dialog", "defaultState": "Hidden",
    "parameters": [{"name": "show", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 1.5},
                   {"name": "Open", "type": "Bool", "default": true}],
    "states": [{"name": "Hidden", "length": 0},
               {"name": "Show", "clip": "dialog_show", "length": 0.5, "loop": true, "speed": 2}],
    "transitions": [{"from": "Hidden", "to": "Show", "conditions": [{"parameter": "show", "mode": "If"}]},
                    {"to": "Hidden", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}]},
                    {"from": "Show", "to": "Hidden", "exitTime": 1}]})",
                                           "test");
  // An assertion and not an expectation, because the lines below dereference the pointer.
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name, "Dialog");
  EXPECT_EQ(c->entryState()->name, "Hidden");
  EXPECT_EQ(c->FindState("Hidden")->clip.name, "Hidden");  // the clip defaults to the state's name
  const auto* show = c->FindState("Show");
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->clip.name, "dialog_show");
  EXPECT_FLOAT_EQ(show->clip.length, 0.5f);
  // The JSON flag "loop": true turns into the clip's wrap mode; there is no separate loop field to
  // check.
  EXPECT_EQ(show->clip.wrap, engine::AnimationWrap::Loop);
  EXPECT_FLOAT_EQ(show->speed, 2.0f);
  EXPECT_FLOAT_EQ(c->FindParameter("Speed")->defaultValue, 1.5f);
  // Defaults are held as float whatever the parameter's type, so a Bool default of true reads as
  // 1.
  EXPECT_FLOAT_EQ(c->FindParameter("Open")->defaultValue, 1.0f);
  ASSERT_EQ(c->transitions.size(), 3u);
  // The second transition leaves out "from", which is read as an empty name: it may start from any
  // state.
  EXPECT_TRUE(c->transitions[1].from.empty());
  EXPECT_FLOAT_EQ(c->transitions[1].conditions[0].threshold, 0.5f);
  // The exit time is optional, so it is dereferenced here; the third transition has one and no
  // conditions.
  EXPECT_FLOAT_EQ(*c->transitions[2].exitTime, 1.0f);
}

struct BadCase {
  const char* name;
  const char* json;
  // A fragment to be found in the log, not the whole line.
  const char* message;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class AnimatorControllerBad : public AnimatorControllerTest, public testing::WithParamInterface<BadCase> {};

TEST_P(AnimatorControllerBad, IsRefusedWithAClearLogLine) {
  EXPECT_EQ(AnimatorController::Parse(GetParam().json, "Animators/Bad"), nullptr);
  // The second argument of Parse serves as the controller's name in the message, so a bad resource
  // can be traced.
  EXPECT_TRUE(log.Contains("Animator controller \"Animators/Bad\""));
  EXPECT_TRUE(log.Contains(GetParam().message)) << log.Lines().back().message;
}

// Rows with a states list that can be used break one rule further on, so that the expected message
// is the one reached. ModeMismatch asks a Float for Equals, a mode that AnimatorTest uses with an
// Int. NeverFires has a transition with no condition and no exit time, which nothing could ever
// trigger.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerBad,
    testing::Values(
        BadCase{"NotJson", "{states", "not a JSON object"},
        BadCase{"NoStates", R"({"states": []})", "no states"},
        BadCase{"NoLength", R"({"states": [{"name": "A"}]})", "missing \"length\""},
        BadCase{"TextLength", R"({"states": [{"name": "A", "length": "1"}]})", "\"length\" is not a number"},
        BadCase{"BadType", R"({"parameters": [{"name": "p", "type": "Vector"}], "states": [{"name": "A", "length": 1}]})",
                "unknown type \"Vector\""},
        BadCase{"UnknownState",
                R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
                "unknown state 'B'"},
        BadCase{"UnknownParameter",
                R"({"states": [{"name": "A", "length": 1}],
                    "transitions": [{"to": "A", "conditions": [{"parameter": "go", "mode": "If"}]}]})",
                "unknown parameter 'go'"},
        BadCase{"ModeMismatch",
                R"({"parameters": [{"name": "n", "type": "Float"}], "states": [{"name": "A", "length": 1}],
                    "transitions": [{"to": "A", "conditions": [{"parameter": "n", "mode": "Equals"}]}]})",
                "does not fit its type"},
        BadCase{"NeverFires", R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "A", "to": "A"}]})",
                "neither conditions nor an exit time"},
        BadCase{"BadDefault", R"({"defaultState": "Z", "states": [{"name": "A", "length": 1}]})",
                "default state 'Z'"},
        BadCase{"StatesNotAList", R"({"states": {"name": "A"}})", "\"states\" is not a list"}),
    [](const testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

TEST_F(AnimatorControllerTest, LoadsFromTheResources) {
  // A resource that does not exist gives null and at least one log line, the same outcome for the
  // caller as a description that is refused.
  EXPECT_EQ(AnimatorController::Load("Animators/NoSuchController"), nullptr);
  EXPECT_GE(log.Count(), 1u);
}

}  // namespace
