// Animator: triggers consumed once, bool / int / float transitions, exit times, state time,
// clip overrides and state-end reports, on virtual time.
#include "engine/animation/Animator.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimatorOverrideController.h"
#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimationClip;
using engine::AnimationWrap;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;

// The character's machine: Idle loops; Walk while the bool; Wave once on its trigger, then
// back to Idle at its end; Run while Speed > 2; Sit while Pose == 3.
std::shared_ptr<AnimatorController> RoleController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Role";
  // Walk, Idle and Wave name both a parameter and a state. The two sets of names are separate:
  // conditions look up parameters, and from and to look up states.
  c->parameters = {{"Walk", AnimatorParameterType::Bool, 0},
                   {"Idle", AnimatorParameterType::Trigger, 0},
                   {"Wave", AnimatorParameterType::Trigger, 0},
                   {"Speed", AnimatorParameterType::Float, 0},
                   {"Pose", AnimatorParameterType::Int, 0}};
  c->states = {{"Idle", {"idle", 2.0f, AnimationWrap::Loop}, 1.0f},
               {"Walk", {"walk", 1.0f, AnimationWrap::Loop}, 1.0f},
               {"Wave", {"wave", 0.5f, AnimationWrap::Once}, 1.0f},
               {"Run", {"run", 1.0f, AnimationWrap::Loop}, 2.0f},
               {"Sit", {"sit", 1.0f, AnimationWrap::Once}, 1.0f}};
  c->defaultState = "Idle";
  // Each row gives from, to, conditions and exit time. An empty from means any state. Wave to Idle
  // has no condition and leaves at exit time 1, the end of one play-through; the other rows have
  // no exit time and wait for their condition alone.
  c->transitions = {
      {"", "Idle", {{"Idle", AnimatorConditionMode::If, 0}}, std::nullopt},
      {"Idle", "Walk", {{"Walk", AnimatorConditionMode::If, 0}}, std::nullopt},
      {"Walk", "Idle", {{"Walk", AnimatorConditionMode::IfNot, 0}}, std::nullopt},
      {"Idle", "Wave", {{"Wave", AnimatorConditionMode::If, 0}}, std::nullopt},
      {"Wave", "Idle", {}, 1.0f},
      {"Idle", "Run", {{"Speed", AnimatorConditionMode::Greater, 2}}, std::nullopt},
      {"Idle", "Sit", {{"Pose", AnimatorConditionMode::Equals, 3}}, std::nullopt},
  };
  // A mistake in the table shows up here, not as a puzzling state in some later test.
  EXPECT_TRUE(c->Problems().empty());
  return c;
}

class AnimatorTest : public testing_support::EngineFixture {
 protected:
  // One step of virtual time, in seconds; the expected times below are multiples of it.
  static constexpr float kDt = 0.1f;
  AnimatorTest() : anim(engine::GameObject::Create("Brena").AddComponent<Animator>()) {
    anim.SetRuntimeAnimatorController(RoleController());
  }
  std::string State() const { return anim.GetCurrentAnimatorStateInfo(0).name; }
  // A reference only: the component belongs to its game object and is gone once that object is
  // destroyed.
  Animator& anim;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAdvancesOnTheClock) {
  EXPECT_EQ(State(), "Idle");
  Step(5, kDt);
  const engine::AnimatorStateInfo info = anim.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  // A state answers to its bare name and to the name with the layer in front.
  EXPECT_TRUE(info.IsName("Base Layer.Idle"));
  EXPECT_FALSE(info.IsName("Walk"));
  // Five steps are 0.5 s of a 2 s clip, a quarter of it.
  EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(info.length, 2.0f);
  EXPECT_TRUE(info.loop);
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceByTheTransitionItFires) {
  anim.SetTrigger("Wave");
  EXPECT_TRUE(anim.GetBool("Wave"));  // pending
  Step(1, kDt);
  EXPECT_EQ(State(), "Wave");
  // The transition that used the trigger has cleared it, which is what keeps Wave from starting
  // again once Idle is back.
  EXPECT_FALSE(anim.GetBool("Wave"));
  // Back in Idle after the clip; the trigger does not fire a second wave.
  Step(6, kDt);
  EXPECT_EQ(State(), "Idle");
  Step(3, kDt);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, UnusedTriggerStaysPendingUntilReset) {
  anim.SetBool("Walk", true);
  Step(1, kDt);
  ASSERT_EQ(State(), "Walk");
  anim.SetTrigger("Wave");  // no transition from Walk uses it
  Step(3, kDt);
  EXPECT_TRUE(anim.GetBool("Wave"));
  // The reset has to come before Walk is cleared. Otherwise the return to Idle would find Wave
  // still pending and go on into the Wave state.
  anim.ResetTrigger("Wave");
  anim.SetBool("Walk", false);
  Step(2, kDt);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionTakesPrecedenceButNotIntoItself) {
  anim.SetBool("Walk", true);
  Step(1, kDt);
  // Walk is still true, so the transition from Walk to Idle cannot fire; only the any-state one
  // can lead back to Idle. The single step also ends there, without going straight on to Walk.
  anim.SetTrigger("Idle");
  Step(1, kDt);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FALSE(anim.GetBool("Idle"));
  // Already in Idle: the trigger waits.
  anim.SetBool("Walk", false);
  anim.SetTrigger("Idle");
  Step(2, kDt);
  EXPECT_EQ(State(), "Idle");
  // The any-state transition is not taken into the state that is already current, so nothing uses
  // up the trigger.
  EXPECT_TRUE(anim.GetBool("Idle"));
}

struct NumberCase {
  const char* name;
  float speed;
  int pose;
  const char* expected;
};

// Takes the machine and the animator from AnimatorTest and adds only the parameter, so there is a
// single testing::Test base.
class AnimatorNumbers : public AnimatorTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(AnimatorNumbers, FloatAndIntConditions) {
  const NumberCase& c = GetParam();
  anim.SetFloat("Speed", c.speed);
  anim.SetInteger("Pose", c.pose);
  Step(1, kDt);
  EXPECT_EQ(State(), c.expected);
}

// The rows sit on the edges of the conditions: a Speed of exactly 2 is not greater than 2 and
// stays in Idle, 2.5 goes to Run, and Pose has to be 3 exactly.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorNumbers,
                         testing::Values(NumberCase{"slow", 2.0f, 0, "Idle"}, NumberCase{"fast", 2.5f, 0, "Run"},
                                         NumberCase{"sit", 0.0f, 3, "Sit"}, NumberCase{"stand", 0.0f, 2, "Idle"}),
                         [](const testing::TestParamInfo<NumberCase>& i) { return std::string(i.param.name); });

TEST_F(AnimatorTest, StateSpeedAndAnimatorSpeedScaleTime) {
  anim.SetFloat("Speed", 3);
  Step(1, kDt);  // into Run (state speed 2), 0.2 s of clip
  EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
  // The reported length allows for the state's speed: a 1 s clip at speed 2 lasts 0.5 s.
  EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).length, 0.5f);
  anim.SetSpeed(0.5f);
  Step(1, kDt);
  // The two speeds multiply: 0.1 s x 0.5 x 2 adds 0.1 s of clip to the 0.2 s already played,
  // giving 0.3 of the 1 s clip.
  EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4f);
}

TEST_F(AnimatorTest, StateEndReportsEachPlayThrough) {
  std::vector<std::string> ended;
  // The listener writes to a local vector through a reference, so it must not be called once this
  // test has returned. The token is what removes it again.
  const int token = anim.AddStateEndListener([&](const std::string& s) { ended.push_back(s); });
  anim.SetTrigger("Wave");
  Step(6, kDt);  // Wave ends at 0.5 s
  EXPECT_EQ(ended, (std::vector<std::string>{"Wave"}));
  Step(20, kDt);  // one loop of Idle (2 s)
  // Idle had run for about 0.1 s when Wave was checked, so 20 more steps bring it to about 2.1 s:
  // past one loop and well short of the second.
  EXPECT_EQ(ended, (std::vector<std::string>{"Wave", "Idle"}));
  anim.RemoveStateEndListener(token);
  Step(20, kDt);
  // Another 2 s would complete a second loop of Idle, so an unchanged count shows that the
  // listener is really gone.
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(AnimatorTest, OverrideReplacesAClipAtOnce) {
  // The override controller wraps the one in use, so states, parameters and transitions stay the
  // same and only clips are swapped.
  auto over = std::make_shared<engine::AnimatorOverrideController>(anim.runtimeAnimatorController());
  // The key is the name of the clip, "idle", not that of the state, "Idle".
  over->SetOverride("idle", AnimationClip{"plot_idle", 4.0f, AnimationWrap::Loop});
  anim.SetRuntimeAnimatorController(over);
  Step(10, kDt);
  EXPECT_EQ(State(), "Idle");
  // One second of the 4 s replacement is a quarter; on the original 2 s clip it would have been a
  // half.
  EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).length, 4.0f);
  over->ClearOverride("idle");
  // No step and no new SetRuntimeAnimatorController call in between: the length follows the
  // override as soon as it is cleared.
  EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).length, 2.0f);
  EXPECT_EQ(over->animationClips().front().name, "idle");
}

TEST_F(AnimatorTest, EnablingStartsAgainWithDefaults) {
  anim.SetBool("Walk", true);
  Step(3, kDt);
  anim.SetEnabled(false);
  Step(3, kDt);
  EXPECT_EQ(State(), "Walk");  // disabled: holds
  anim.SetEnabled(true);
  // Checked without a step, so it is the enabling itself that restarts the machine.
  EXPECT_EQ(State(), "Idle");
  // The parameters go back to their defaults as well; with Walk left true the next step would
  // leave Idle again.
  EXPECT_FALSE(anim.GetBool("Walk"));
  EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndTime) {
  anim.Play("Sit", -1, 0.5f);
  // Play takes effect in the call, without waiting for a step or for a transition.
  EXPECT_EQ(State(), "Sit");
  EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  anim.Play("Nope");
  // An unknown name leaves the current state as it was.
  EXPECT_EQ(State(), "Sit");
  EXPECT_TRUE(log.Contains("no state 'Nope'"));
}

TEST_F(AnimatorTest, WrongNamesTypesAndMissingControllerAreLoggedNotFatal) {
  anim.SetTrigger("Jump");
  EXPECT_TRUE(log.Contains("'Jump' does not exist"));
  anim.SetBool("Speed", true);
  EXPECT_TRUE(log.Contains("'Speed' is a Float, not a Bool"));
  // The refused write has not touched the Float, and reading it as a Bool gives false.
  EXPECT_FALSE(anim.GetBool("Speed"));
  // The machine has a single layer, so index 1 gives an info with an empty name.
  EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(1).name, "");
  auto& bare = engine::GameObject::Create("bare").AddComponent<Animator>();
  bare.SetTrigger("show");
  EXPECT_TRUE(log.Contains("not playing an AnimatorController"));
  // Stepping an animator that has no controller has to be harmless too.
  Step(1, kDt);
  EXPECT_EQ(bare.GetCurrentAnimatorStateInfo(0).name, "");
}

TEST_F(AnimatorTest, ListenerMayDestroyTheAnimator) {
  // The object is destroyed at once, while the animator is still in the middle of reporting the
  // end of Wave. After this call neither the animator nor its list of listeners may be touched.
  anim.AddStateEndListener([this](const std::string&) { engine::Object::DestroyImmediate(&anim.gameObject()); });
  anim.AddStateEndListener([](const std::string&) { FAIL() << "called after its animator was destroyed"; });
  anim.SetTrigger("Wave");
  // Seven steps take Wave past its end at 0.5 s. Nothing after this line uses anim, which no
  // longer refers to a live object.
  Step(7, kDt);
}

}  // namespace
