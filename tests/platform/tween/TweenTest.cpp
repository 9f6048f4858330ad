// Single tweens on virtual time: loops, delay, pause, clocks, dead targets, completion and kills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "support/LogCapture.h"
#include "tween/Tween.h"
#include "tween/Tweens.h"

namespace {

using engine::Vector3;
using tween::AutoKill;
using tween::Ease;
using tween::LoopType;
using tween::TweenerPtr;
using tween::TweenManager;
using tween::UpdateClock;
using tween_test::kFrame;
using tween_test::TweenFixture;

// A float property with a count of writes, and a linear tween of it.
struct Prop {
  // Both callbacks of the tween reach this object through its own address, so a Prop must not be
  // moved or destroyed while a tween of it can still be stepped.
  float value = 0.0f;
  // Tells a tween that wrote an unchanged value from one that wrote nothing, which the value alone
  // can't show.
  int writes = 0;
  // Shows when the start value is fetched, and that it is fetched once.
  int reads = 0;

  TweenerPtr To(float end, float duration) {
    auto t = tween::To<float>(
        [this] {
          ++reads;
          return value;
        },
        [this](const float& v) {
          value = v;
          ++writes;
        },
        end, duration);
    // Linear easing makes the value proportional to elapsed time, so expected numbers can be
    // worked out by hand.
    t->SetEase(Ease::Linear);
    return t;
  }
};

using TweenBehaviour = TweenFixture;

struct LoopCase {
  // Also becomes the suffix of the generated test name, so it must be unique and made of letters
  // and digits.
  const char* name;
  LoopType type;
  // Value after each frame of 1/8 s, for four loops of 0.5 s from 0 to 1.
  std::vector<float> values;
};

class Loops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

// Each loop takes four frames. On the frame that ends a loop the value is the end just reached:
// Restart shows 1 on frame 4 and 0.25 on frame 5, never a 0 between. The assert stops at the first
// wrong frame, as later ones would only repeat the error.
TEST_P(Loops, EachLoopRunsInItsDirection) {
  const LoopCase& c = GetParam();
  Prop p;
  int steps = 0;
  auto t = p.To(1.0f, 0.5f);
  t->SetLoops(4, c.type).OnStepComplete([&] { ++steps; });
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    Frames(1);
    ASSERT_FLOAT_EQ(p.value, c.values[i]) << c.name << " after frame " << i + 1;
  }
  // The last loop counts as a step as well, so OnStepComplete fires four times, not three.
  EXPECT_EQ(steps, 4);
  // Completion and loop count can still be read through the pointer after the tween has ended.
  EXPECT_TRUE(t->IsComplete());
  EXPECT_EQ(t->CompletedLoops(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Types, Loops,
    ::testing::Values(LoopCase{"Yoyo",
                               LoopType::Yoyo,
                               {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f,  //
                                0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}},
                      LoopCase{"Restart",
                               LoopType::Restart,
                               {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f,  //
                                0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenBehaviour, YoyoEndsEachLoopAtTheEndItReached) {
  Prop p;
  auto t = p.To(1.0f, 0.5f);
  t->SetLoops(3, LoopType::Yoyo);
  // One frame of 0.75 s runs through the first loop into the second, going back.
  Frames(1, 0.75f);
  EXPECT_FLOAT_EQ(p.value, 0.5f);
  EXPECT_EQ(t->CompletedLoops(), 1);
  // A frame far longer than the remaining 0.75 s must stop at the end of the third loop and not
  // run on into a fourth.
  Frames(1, 5.0f);
  EXPECT_FLOAT_EQ(p.value, 1.0f);  // an odd count of yoyo loops ends at the end value
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenBehaviour, EndlessLoopsNeverCompleteAndIgnoreComplete) {
  Prop p;
  bool completed = false;
  auto t = p.To(1.0f, 0.5f);
  // A loop count of -1 means no end.
  t->SetLoops(-1, LoopType::Restart).OnComplete([&] { completed = true; });
  // The 201 frames make 25.125 s: fifty loops of 0.5 s, and then 0.125 s into the next, which is a
  // quarter of the way.
  Frames(8 * 25 + 1);  // 25 s and a frame
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  EXPECT_EQ(t->CompletedLoops(), 50);
  // An endless tween has no final value to jump to, so this call changes nothing and the next
  // frame carries on from 0.25 to 0.5.
  t->Complete();
  Frames(1);
  EXPECT_TRUE(t->IsActive());
  EXPECT_TRUE(t->IsPlaying());
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(p.value, 0.5f);
}

TEST_F(TweenBehaviour, DelayHoldsTheStartUntilItRunsOut) {
  Prop p;
  auto t = p.To(1.0f, 1.0f);
  t->SetDelay(0.5f);
  Frames(3);
  // The start must not be read while the delay runs, or the change made to the value below would
  // be lost.
  EXPECT_EQ(p.reads, 0);
  EXPECT_EQ(p.writes, 0);
  p.value = 0.5f;  // changed during the delay: the tween starts from here
  Frames(1);       // the delay ends exactly here
  EXPECT_EQ(p.reads, 1);
  // The frame that ends the delay has no time left over, so it reads the start and shows it
  // unchanged. Four more frames then cover half the way from 0.5 to 1, giving 0.75.
  EXPECT_FLOAT_EQ(p.value, 0.5f);
  Frames(4);
  EXPECT_FLOAT_EQ(p.value, 0.75f);
  EXPECT_TRUE(t->IsPlaying());
}

// A frame of 0.125 s against a delay of 0.1 s leaves 0.025 s. Dropping that remainder would make a
// delayed tween late by up to a frame.
TEST_F(TweenBehaviour, DelayLeftoverOfAFrameCountsTowardsTheTween) {
  Prop p;
  p.To(1.0f, 1.0f)->SetDelay(0.1f);
  Frames(1);  // 0.025 s past the delay
  EXPECT_NEAR(p.value, 0.025f, 1e-6);
}

TEST_F(TweenBehaviour, PausedTweenDoesNotAdvance) {
  Prop p;
  auto t = p.To(1.0f, 1.0f);
  Frames(2);
  t->Pause();
  EXPECT_FALSE(t->IsPlaying());
  EXPECT_TRUE(t->IsActive());
  // Comparing writes shows that a paused tween leaves the property alone, so other code can change
  // it meanwhile.
  const int writes = p.writes;
  Frames(20);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  EXPECT_EQ(p.writes, writes);
  t->Play();
  Frames(2);
  EXPECT_FLOAT_EQ(p.value, 0.5f);
}

TEST_F(TweenBehaviour, PausedDuringDelayKeepsTheDelay) {
  Prop p;
  auto t = p.To(1.0f, 1.0f);
  t->SetDelay(0.25f).Pause();
  // Much longer than the delay. If the delay ran down during the pause, the two frames after Play
  // would bring the value to 0.25.
  Frames(10);
  t->Play();
  Frames(2);
  EXPECT_EQ(p.writes, 1);  // the delay just ran out: start shown, no progress yet
  EXPECT_FLOAT_EQ(p.value, 0.0f);
}

TEST_F(TweenBehaviour, UnscaledTweenIgnoresTheTimeScale) {
  Prop scaled;
  Prop unscaled;
  scaled.To(1.0f, 1.0f);
  unscaled.To(1.0f, 1.0f)->SetUpdate(UpdateClock::Unscaled);
  // Time scale 0: game time stands still, real time goes on.
  for (int i = 0; i < 4; ++i) TweenManager::Update(0.0f, kFrame);
  EXPECT_FLOAT_EQ(scaled.value, 0.0f);
  EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
  // Time scale 2.
  TweenManager::Update(2 * kFrame, kFrame);
  EXPECT_FLOAT_EQ(scaled.value, 0.25f);
  EXPECT_FLOAT_EQ(unscaled.value, 0.625f);
}

TEST_F(TweenBehaviour, DeadTargetStopsTheTweenWithoutTouchingIt) {
  Prop p;
  bool alive = true;
  int killed = 0;
  bool completed = false;
  auto t = p.To(1.0f, 1.0f);
  // The liveness check is asked before a step writes anything. Once it returns false the tween is
  // killed: OnKill fires once and OnComplete does not.
  t->SetLiveness([&] { return alive; }).OnKill([&] { ++killed; }).OnComplete([&] {
    completed = true;
  });
  Frames(2);
  const int writes = p.writes;
  alive = false;
  Frames(1);
  EXPECT_EQ(p.writes, writes);
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(killed, 1);
  // Completing a killed tween must do nothing, since jumping to the end would write to the dead
  // target.
  t->Complete();
  Frames(10);
  EXPECT_EQ(p.writes, writes);
  EXPECT_FALSE(completed);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenBehaviour, TargetDeadBeforeStartIsNeverRead) {
  Prop p;
  auto t = p.To(1.0f, 1.0f);
  // Eight frames go well past the delay, so the tween would have read its start if the check came
  // after the getter.
  t->SetDelay(0.5f).SetLiveness([] { return false; });
  Frames(8);
  EXPECT_EQ(p.reads, 0);
  EXPECT_EQ(p.writes, 0);
  EXPECT_FALSE(t->IsActive());
}

// Liveness is checked for paused tweens too. Otherwise a tween paused on a dead target would stay
// in the manager with nothing to end it.
TEST_F(TweenBehaviour, PausedTweenOfADeadTargetIsDropped) {
  Prop p;
  bool alive = true;
  auto t = p.To(1.0f, 1.0f);
  t->SetLiveness([&] { return alive; }).Pause();
  alive = false;
  Frames(1);
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenBehaviour, CompleteJumpsToTheEndAndFiresOnCompleteOnce) {
  Prop p;
  int completed = 0;
  int killed = 0;
  auto t = p.To(3.0f, 1.0f);
  t->OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  Frames(2);
  // Works at once, without waiting for a frame: the value, OnComplete and the auto-kill are all
  // done when the call returns.
  t->Complete();
  EXPECT_FLOAT_EQ(p.value, 3.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);  // auto-kill after completion
  EXPECT_FALSE(t->IsActive());
  t->Complete();
  Frames(4);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(p.value, 3.0f);
}

TEST_F(TweenBehaviour, CompleteDuringTheDelayStillEndsAtTheEnd) {
  Prop p;
  int completed = 0;
  auto t = p.To(2.0f, 1.0f);
  t->SetDelay(5.0f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
  t->Complete();
  EXPECT_FLOAT_EQ(p.value, 0.0f);  // two yoyo loops end where they began
  // Complete has to read the start itself here, because the delay had kept the tween from doing
  // so.
  EXPECT_EQ(p.reads, 1);
  EXPECT_EQ(completed, 1);
}

// The tween lasts two frames, and the third adds no entry because it is already dead. On the last
// frame the value is written first, then come update, step, complete and kill, so OnUpdate sees
// the final 1.0.
TEST_F(TweenBehaviour, OnUpdateRunsEachFrameBeforeOnComplete) {
  Prop p;
  std::vector<std::string> calls;
  auto t = p.To(1.0f, 0.25f);
  t->OnUpdate([&] { calls.push_back("update " + std::to_string(p.value)); })
      .OnStepComplete([&] { calls.push_back("step"); })
      .OnComplete([&] { calls.push_back("complete"); })
      .OnKill([&] { calls.push_back("kill"); });
  Frames(3);
  const std::vector<std::string> expected{"update 0.500000", "update 1.000000", "step", "complete",
                                          "kill"};
  EXPECT_EQ(calls, expected);
}

TEST_F(TweenBehaviour, KillInOnUpdateStopsBeforeCompletion) {
  Prop p;
  bool completed = false;
  // Lasts a single frame, so the kill arrives in the very step that would have completed it.
  TweenerPtr t = p.To(1.0f, 0.125f);
  t->OnUpdate([&] { t->Kill(); }).OnComplete([&] { completed = true; });
  Frames(1);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenBehaviour, KillByTargetLeavesOtherTargetsRunning) {
  Prop a1, a2, b;
  // Both keys hold the same number on purpose: targets are matched by address, not by content.
  const int keyA = 0;
  const int keyB = 0;
  auto ta1 = a1.To(1.0f, 1.0f);
  auto ta2 = a2.To(1.0f, 1.0f);
  auto tb = b.To(1.0f, 1.0f);
  ta1->SetTarget(&keyA);
  ta2->SetTarget(&keyA);
  tb->SetTarget(&keyB);
  Frames(2);
  EXPECT_EQ(TweenManager::KillTarget(&keyA), 2);
  Frames(2);
  EXPECT_FLOAT_EQ(a1.value, 0.25f);
  EXPECT_FLOAT_EQ(a2.value, 0.25f);
  EXPECT_FLOAT_EQ(b.value, 0.5f);
  EXPECT_FALSE(ta1->IsActive());
  EXPECT_TRUE(tb->IsActive());
  EXPECT_EQ(TweenManager::KillTarget(&keyA), 0);
  // A null target matches nothing and doesn't act as a wildcard.
  EXPECT_EQ(TweenManager::KillTarget(nullptr), 0);
}

TEST_F(TweenBehaviour, KillByIdKillsOnlyThatId) {
  Prop a, b, c;
  // The returned pointer is dropped at once, and the tween still runs, because the manager keeps
  // it.
  a.To(1.0f, 1.0f)->SetId("hint");
  b.To(1.0f, 1.0f)->SetId("hint");
  c.To(1.0f, 1.0f)->SetId("other");
  EXPECT_EQ(TweenManager::KillId("hint"), 2);
  Frames(4);
  EXPECT_FLOAT_EQ(a.value, 0.0f);
  EXPECT_FLOAT_EQ(c.value, 0.5f);
}

// An endless tween is killed and counted like the other. Reset also removes tweens that have not
// yet had a step, so the four frames after it leave the value at 0.
TEST_F(TweenBehaviour, KillAllKillsEveryTweenOnceAndResetEmptiesTheManager) {
  Prop a, b;
  int killed = 0;
  a.To(1.0f, 1.0f)->OnKill([&] { ++killed; });
  b.To(1.0f, 1.0f)->SetLoops(-1).OnKill([&] { ++killed; });
  EXPECT_EQ(TweenManager::ActiveCount(), 2);
  EXPECT_EQ(TweenManager::KillAll(), 2);
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
  a.To(1.0f, 1.0f);
  TweenManager::Reset();
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
  Frames(4);
  EXPECT_FLOAT_EQ(a.value, 0.0f);
}

// Tweens are stepped in the order they were made, so a completes first and its callback kills b
// while the manager is still going through its list. That list must bear being changed in the
// middle of a step.
TEST_F(TweenBehaviour, KillAllFromACallbackDuringTheStep) {
  Prop a, b;
  a.To(1.0f, 0.125f)->OnComplete([] { TweenManager::KillAll(); });
  b.To(1.0f, 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(a.value, 1.0f);
  EXPECT_FLOAT_EQ(b.value, 0.0f);  // killed before its turn in this step
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

// A new tween does not take part in the step that created it, as that time passed before it
// existed. Its first frame is the next one: 0.125 of 0.5 s gives 0.25.
TEST_F(TweenBehaviour, TweenMadeDuringAStepStartsWithTheNext) {
  Prop a, b;
  a.To(1.0f, 0.125f)->OnComplete([&] { b.To(1.0f, 0.5f); });
  Frames(1);
  EXPECT_EQ(b.writes, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(b.value, 0.25f);
}

TEST_F(TweenBehaviour, RelativeEndIsAnOffsetFromTheStart) {
  Prop p;
  p.value = 2.0f;
  // The end is added to the start value, so 3 from a start of 2 leads to 5.
  p.To(3.0f, 1.0f)->SetRelative();
  Frames(8);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
}

// With SetSpeedBased the last argument is a speed, not a time. The distance is the length of (3,
// 4), which is 5, and at 2 units per second that takes 2.5 s. Ten frames are 1.25 s, so both axes
// are halfway.
TEST_F(TweenBehaviour, SpeedBasedDurationIsDistanceOverSpeed) {
  Vector3 pos{1.0f, 1.0f, 0.0f};
  auto t = tween::To<Vector3>([&] { return pos; }, [&](const Vector3& v) { pos = v; },
                              Vector3{4.0f, 5.0f, 0.0f}, 2.0f);  // 5 units at 2 per second
  t->SetEase(Ease::Linear).SetSpeedBased();
  Frames(10);
  EXPECT_FLOAT_EQ(t->Duration(), 2.5f);
  EXPECT_FLOAT_EQ(pos.x, 1.0f + 3.0f * 0.5f);
  EXPECT_FLOAT_EQ(pos.y, 1.0f + 4.0f * 0.5f);
  Frames(10);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FLOAT_EQ(pos.x, 4.0f);
}

// Distance over a speed of 0 gives no usable duration, so the tween goes straight to its end value
// and logs a message.
TEST_F(TweenBehaviour, SpeedBasedWithoutSpeedEndsAtOnceAndSaysSo) {
  testing_support::LogCapture log;
  Prop p;
  p.To(5.0f, 0.0f)->SetSpeedBased();
  Frames(1);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
  EXPECT_TRUE(log.Contains("speed"));
}

TEST_F(TweenBehaviour, ZeroLengthTweenEndsOnItsFirstStep) {
  Prop p;
  int completed = 0;
  auto t = p.To(4.0f, 0.0f);
  t->OnComplete([&] { ++completed; });
  // Even with no duration, nothing is written on creation, which leaves time to chain settings and
  // callbacks first.
  EXPECT_EQ(p.writes, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(p.value, 4.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenBehaviour, KeptTweenCanBeRestartedAfterCompleting) {
  Prop p;
  int completed = 0;
  auto t = p.To(1.0f, 0.5f);
  t->SetAutoKill(AutoKill::Off).SetDelay(0.25f).OnComplete([&] { ++completed; });
  // Delay and duration together are 0.75 s, exactly six frames. With auto-kill off the tween is
  // then complete and active but no longer playing.
  Frames(6);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_TRUE(t->IsActive());
  EXPECT_FALSE(t->IsPlaying());
  // Restart writes the start value before any frame and runs the delay again. It reuses the start
  // read the first time, so a changed property doesn't shift the second run.
  t->Restart();
  EXPECT_FLOAT_EQ(p.value, 0.0f);  // back to the start at once
  EXPECT_TRUE(t->IsPlaying());
  Frames(2);
  EXPECT_FLOAT_EQ(p.value, 0.0f);  // the delay again
  Frames(2);
  EXPECT_FLOAT_EQ(p.value, 0.5f);
  EXPECT_EQ(p.reads, 1);  // the start is read once
  Frames(2);
  EXPECT_EQ(completed, 2);
}

// Auto-kill must be decided after OnComplete has run, since the callback may have restarted the
// tween. Three runs of two frames fit easily in twenty, and the third completion does not restart,
// so the tween then dies.
TEST_F(TweenBehaviour, RestartFromOnCompleteKeepsTheTweenAlive) {
  Prop p;
  int completed = 0;
  TweenerPtr t = p.To(1.0f, 0.25f);
  t->OnComplete([&] {
    if (++completed < 3) t->Restart();
  });
  Frames(20);
  EXPECT_EQ(completed, 3);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenBehaviour, SettingsAfterTheStartAreRefusedAndLogged) {
  testing_support::LogCapture log;
  Prop p;
  auto t = p.To(1.0f, 1.0f);
  Frames(1);
  // Each setter logs its own error and leaves its setting as it was, and the chain still goes on
  // to the next call.
  t->SetDelay(3.0f).SetLoops(5);
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
  EXPECT_FLOAT_EQ(t->Delay(), 0.0f);
  EXPECT_EQ(t->Loops(), 1);
  // Completes the original 1 s. With five loops accepted it would still be active here.
  Frames(7);
  EXPECT_FALSE(t->IsActive());
}

// Each channel has its own distance, and all are halfway after 0.5 s: red from 1 to 0.8 gives 0.9,
// alpha from 1 to 0 gives 0.5.
TEST_F(TweenBehaviour, ColourAndVectorValuesBlendPerComponent) {
  engine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
  tween::To<engine::Color>([&] { return colour; }, [&](const engine::Color& c) { colour = c; },
                           engine::Color{0.8f, 0.6f, 0.4f, 0.0f}, 1.0f)
      ->SetEase(Ease::Linear);
  Frames(4);
  EXPECT_FLOAT_EQ(colour.r, 0.9f);
  EXPECT_FLOAT_EQ(colour.g, 0.8f);
  EXPECT_FLOAT_EQ(colour.b, 0.7f);
  EXPECT_FLOAT_EQ(colour.a, 0.5f);
}

}  // namespace
