// The item motion script: reading commands and the timing of its three players.
#include "castle/items/ItemAnimScript.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

namespace {

using game::ItemAnimCommand;
using game::ItemAnimScript;

// One command text and the command it must read as. An expected value of {} stands for a command
// that does nothing.
struct CommandCase {
  const char* text;
  ItemAnimCommand expected;
};

class ItemAnimCommandRead : public testing::TestWithParam<CommandCase> {};

// Compares the whole command at once, so a wrong kind, value or duration fails alike; the text is
// printed to tell which case it was.
TEST_P(ItemAnimCommandRead, ReadsKindValuesAndDuration) {
  EXPECT_EQ(ItemAnimScript::ParseCommand(GetParam().text), GetParam().expected) << GetParam().text;
}

// S, M and R take three values in brackets and then a duration, while D takes the duration alone
// and leaves its values at their defaults.
INSTANTIATE_TEST_SUITE_P(
    Commands, ItemAnimCommandRead,
    testing::Values(CommandCase{"S(0.95,1.05,1)0.2", {'S', {0.95f, 1.05f, 1}, 0.2f}},
                    CommandCase{"M(0,-1,0)2", {'M', {0, -1, 0}, 2}},
                    CommandCase{"R(0,0,90)1.5", {'R', {0, 0, 90}, 1.5f}},
                    CommandCase{"D0.5", {'D', {}, 0.5f}},
                    // A fourth value is ignored; a second ")" ends the duration.
                    CommandCase{"S(2,2,2,9)1", {'S', {2, 2, 2}, 1}},
                    CommandCase{"M(0,1,0)1)", {'M', {0, 1, 0}, 1}},
                    // Lower case, a leading blank and unknown letters do nothing.
                    CommandCase{"s(1,1,1)1", {}}, CommandCase{" S(1,1,1)1", {}}, CommandCase{"X5", {}},
                    // Malformed commands do nothing either.
                    CommandCase{"S(1,1)1", {}}, CommandCase{"M(a,1,0)1", {}}, CommandCase{"S1,1,1)1", {}},
                    CommandCase{"M(0,1,0)", {}}, CommandCase{"Dx", {}}));

TEST(ItemAnimScript, EmptyStepsAndCommandsAreSkipped) {
  EXPECT_TRUE(ItemAnimScript::Parse("").empty());
  EXPECT_TRUE(ItemAnimScript::Parse(";;").empty());
  // ";" parts the steps and "|" the commands within one. The empty pieces drop out, which leaves S
  // and D1 in the first step and M alone in the second.
  const auto steps = ItemAnimScript::Parse(";S(1,1,1)0.2||D1;;M(0,1,0)2;");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].size(), 2u);
  EXPECT_EQ(steps[1].size(), 1u);
}

TEST(ItemAnimScript, StepTimerTimeIsLongestTweenPlusAllPauses) {
  // The longest tween is 2 and the pause 0.5, so 2.5; the 1 s move runs alongside and adds
  // nothing.
  EXPECT_FLOAT_EQ(ItemAnimScript::StepTimerTime(ItemAnimScript::Parse("M(0,1,0)1|D0.5|S(2,2,2)2")[0]), 2.5f);
  // A pause counts in full even when it is longer than the tween: 3 + 2.
  EXPECT_FLOAT_EQ(ItemAnimScript::StepTimerTime(ItemAnimScript::Parse("D3|M(0,1,0)2")[0]), 5.0f);
  // The lower-case s and the X add no time, so only D1 is left.
  EXPECT_FLOAT_EQ(ItemAnimScript::StepTimerTime(ItemAnimScript::Parse("s(1,1,1)1|X5|D1")[0]), 1.0f);
}

// Frames of an eighth of a second: every time in the cases is a whole number of them.
constexpr float kDt = 0.125f;

// Owns the players' routines.
class Owner : public engine::Component {};

// Runs the players as coroutines on one object while they move another. The end callback stores
// the engine time in `ended`, from which the durations are worked out.
class ItemAnimPlayers : public testing_support::EngineFixture {
 protected:
  ItemAnimPlayers() {
    target = &engine::GameObject::Create("Item").transform();
    owner = &engine::GameObject::Create("Owner").AddComponent<Owner>();
  }

  // Seconds from now until the player reports its end.
  std::optional<float> RunUntilEnd(engine::Routine routine) {
    const float began = engine::Time::time();
    owner->StartCoroutine(std::move(routine));
    // Gives up after 400 frames, 50 s of engine time, so a player that never reports yields no
    // value instead of hanging the test.
    if (!StepUntil([this] { return ended.has_value(); }, 400, kDt)) return std::nullopt;
    return *ended - began;
  }
  std::function<void()> Report() {
    // Captures the fixture, so a routine holding this callback must not outlive the test.
    return [this] { ended = engine::Time::time(); };
  }

  engine::Transform* target = nullptr;
  engine::Component* owner = nullptr;
  std::optional<float> ended;
};

TEST_F(ItemAnimPlayers, SequentialStartsTheMoveAtOnceTheScaleAfterThePauseAndEndsAtTheLongest) {
  owner->StartCoroutine(ItemAnimScript::Sequential(target, "M(0,1,0)1|D0.5|S(2,2,2)2", {0, 0, 0}, {1, 1, 1},
                                                   ItemAnimScript::ScaleMode::OfReference, Report()));
  // A quarter of a second, still inside the half-second pause.
  Step(2, kDt);
  EXPECT_GT(target->position().y, 0.0f) << "the move runs from the first frame";
  EXPECT_EQ(target->localScale(), engine::Vector3::one()) << "the scale waits for the pause";
  // Now 0.75 s have passed, so the scale has begun.
  Step(4, kDt);
  EXPECT_GT(target->localScale().x, 1.0f);
  ASSERT_TRUE(StepUntil([this] { return ended.has_value(); }, 400, kDt));
  // The pause of 0.5 and the scale's 2 s. This compares an absolute time, so the script has to
  // start close to time zero.
  EXPECT_NEAR(*ended, 2.5f, 2 * kDt);
  EXPECT_NEAR(target->localScale().x, 2.0f, 1e-4);
  EXPECT_NEAR(target->position().y, 1.0f, 1e-4);
}

TEST_F(ItemAnimPlayers, PausesCountDifferentlyInEachPlayer) {
  // Sequential: D2 lengthens the step to 2, D1 does not; 2 + 1 of pauses, then 2 of waiting.
  const auto sequential = RunUntilEnd(ItemAnimScript::Sequential(target, "D2|D1", {}, {1, 1, 1},
                                                                  ItemAnimScript::ScaleMode::OfReference, Report()));
  ASSERT_TRUE(sequential);
  EXPECT_NEAR(*sequential, 5.0f, 2 * kDt);
  // Without the reset the next wait would find the old time and end at once.
  ended.reset();
  const auto timer = RunUntilEnd(ItemAnimScript::StepTimer("D2|D1", nullptr, Report()));
  ASSERT_TRUE(timer);
  // No tween in the step, so just the pauses: 2 + 1.
  EXPECT_NEAR(*timer, 3.0f, 2 * kDt);
  ended.reset();
  // The per-part player has no report: it is timed by its routine's end.
  const float began = engine::Time::time();
  engine::Coroutine part = owner->StartCoroutine(ItemAnimScript::PerPart(target, "D2|D1", std::nullopt));
  ASSERT_TRUE(StepUntil([&part] { return !part.isRunning(); }, 400, kDt));
  EXPECT_NEAR(engine::Time::time() - began, 3.0f, 2 * kDt);
}

TEST_F(ItemAnimPlayers, StepTimerTakesTheLongestTweenPlusPauses) {
  const auto timer = RunUntilEnd(ItemAnimScript::StepTimer("M(0,1,0)1|D0.5|S(2,2,2)2", nullptr, Report()));
  ASSERT_TRUE(timer);
  EXPECT_NEAR(*timer, 2.5f, 2 * kDt);
}

TEST_F(ItemAnimPlayers, EmptyScriptReportsOneFrameAfterItStarts) {
  const auto sequential = RunUntilEnd(ItemAnimScript::Sequential(target, ";", {}, {1, 1, 1},
                                                                  ItemAnimScript::ScaleMode::Itself, Report()));
  ASSERT_TRUE(sequential);
  // A script without steps must still report, or whoever waits for its end would wait forever.
  EXPECT_LE(*sequential, 2 * kDt);
}

TEST_F(ItemAnimPlayers, MalformedCommandIsInertAndTheEndIsStillReported) {
  const auto sequential = RunUntilEnd(ItemAnimScript::Sequential(target, "S(1,x,1)4;M(0,1,0)1", {}, {1, 1, 1},
                                                                  ItemAnimScript::ScaleMode::OfReference, Report()));
  ASSERT_TRUE(sequential);
  // The 4 s of the unreadable command are not waited for; only the 1 s move of the second step
  // counts.
  EXPECT_NEAR(*sequential, 1.0f, 2 * kDt);
  EXPECT_EQ(target->localScale(), engine::Vector3::one());
  // The message has to quote the command, so that it can be found in the script.
  EXPECT_TRUE(log.Contains("S(1,x,1)4"));
}

}  // namespace
