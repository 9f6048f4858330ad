// Sequences on virtual time: placement, callback order, loops, kills and refused additions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "support/LogCapture.h"
#include "tween/Sequence.h"
#include "tween/Tweens.h"

namespace {

using tween::Ease;
using tween::LoopType;
using tween::SequencePtr;
using tween::TweenerPtr;
using tween::TweenManager;
using tween_test::TweenFixture;

// A float to animate, with a count of how often it was written, so a test can tell an untouched
// value from one rewritten unchanged. The tweens hold a pointer to the Prop, so it must stay in
// place and outlive their updates.
struct Prop {
  float value = 0.0f;
  int writes = 0;

  TweenerPtr To(float end, float duration) {
    auto t = tween::To<float>([this] { return value; },
                              [this](const float& v) {
                                value = v;
                                ++writes;
                              },
                              end, duration);
    // Linear makes values readable as fractions of the duration; an unset ease would be OutQuad.
    t->SetEase(Ease::Linear);
    return t;
  }
};

using Sequences = TweenFixture;

class CallbackOrder : public TweenFixture, public ::testing::WithParamInterface<float> {};

// ins at 0.25; A and B (joined) end at 0.5, where cb1 sits and C starts; C ends at 0.75;
// an interval runs to 1.0, where the last callback sits.
TEST_P(CallbackOrder, FollowsTimeWhateverTheFrameLength) {
  std::vector<std::string> calls;
  // Builds a callback that appends its label. The list is captured by reference and must outlive
  // the sequence; the label is copied as a pointer to a literal.
  const auto note = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  Prop a, b, c;
  auto ta = a.To(1.0f, 0.5f);
  auto tb = b.To(2.0f, 0.5f);
  auto tc = c.To(3.0f, 0.25f);
  ta->OnComplete(note("A"));
  tb->OnComplete(note("B"));
  tc->OnComplete(note("C"));
  SequencePtr seq = tween::MakeSequence();
  seq->Append(ta)
      .Join(tb)
      .AppendCallback(note("cb1"))
      .Append(tc)
      .InsertCallback(0.25f, note("ins"))
      .AppendInterval(0.25f)
      .AppendCallback(note("end"));
  seq->OnComplete(note("sequence"));
  EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);

  const float dt = GetParam();
  // The count is a guard against a sequence that never ends; at 1/60 s about 60 updates are
  // enough.
  for (int i = 0; i < 200 && seq->IsActive(); ++i) TweenManager::Update(dt, dt);

  // At 0.5 s the finished tweens report before the callback placed at that same time, and the
  // sequence reports itself after its own last callback.
  const std::vector<std::string> expected{"ins", "A", "B", "cb1", "C", "end", "sequence"};
  EXPECT_EQ(calls, expected);
  EXPECT_FLOAT_EQ(a.value, 1.0f);
  EXPECT_FLOAT_EQ(b.value, 2.0f);
  EXPECT_FLOAT_EQ(c.value, 3.0f);
}

// Steps of 0.125 land exactly on the placed times, 1/60 and 0.3 do not line up with them all, and
// 5.0 crosses the whole timeline in one update, where order must still follow time.
INSTANTIATE_TEST_SUITE_P(FrameLengths, CallbackOrder,
                         ::testing::Values(0.125f, 1.0f / 60.0f, 0.3f, 5.0f));

// The second tween is built while the value is 1.0 but has to start from 1.5, so the start is read
// when the tween begins, not when it is made. Twelve frames cover one loop and a half, which shows
// the second loop repeating the same starts.
TEST_F(Sequences, AppendedTweenStartsFromWhereThePreviousEnded) {
  Prop scale;
  scale.value = 1.0f;
  SequencePtr seq = tween::MakeSequence();
  seq->Append(scale.To(1.5f, 0.5f)).Append(scale.To(1.0f, 0.5f));
  seq->SetLoops(-1);
  const float expected[] = {1.125f, 1.25f, 1.375f, 1.5f,  1.375f, 1.25f,
                            1.125f, 1.0f,  1.125f, 1.25f, 1.375f, 1.5f};
  for (float e : expected) {
    Frames(1);
    ASSERT_FLOAT_EQ(scale.value, e);
  }
}

TEST_F(Sequences, InsertPlacesATweenAtItsTime) {
  Prop a, b;
  SequencePtr seq = tween::MakeSequence();
  // The insert lies inside the first tween, from 0.5 to 0.75. One frame past its start it is
  // halfway, 0.125 of 0.25 s, while the first tween stands at 0.625.
  seq->Append(a.To(1.0f, 1.0f)).Insert(0.5f, b.To(1.0f, 0.25f));
  Frames(4);
  EXPECT_EQ(b.writes, 1);  // reached its start, shown at it
  EXPECT_FLOAT_EQ(b.value, 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(b.value, 0.5f);
  EXPECT_FLOAT_EQ(a.value, 0.625f);
}

TEST_F(Sequences, YoyoLoopsPlayBackwardsEveryOtherLoopAndPassCallbacksEachWay) {
  Prop p;
  int passes = 0;
  int steps = 0;
  SequencePtr seq = tween::MakeSequence();
  seq->Append(p.To(1.0f, 1.0f)).InsertCallback(0.5f, [&] { ++passes; });
  seq->SetLoops(3, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  struct Sample {
    int frames;
    float value;
    int passes;
  };
  // The frame counts are steps, not totals. The totals are 2, 6, 10, 14, 18, 22 and 24 frames; at
  // 10 the time is 1.25 s, which is 0.25 into the backward loop, so the value is 0.75. The
  // callback at 0.5 is passed at frames 4, 12 and 20.
  const Sample samples[] = {{2, 0.25f, 0}, {4, 0.75f, 1}, {4, 0.75f, 1}, {4, 0.25f, 2},
                            {4, 0.25f, 2}, {4, 0.75f, 3}, {2, 1.0f, 3}};
  for (const Sample& s : samples) {
    Frames(s.frames);
    ASSERT_FLOAT_EQ(p.value, s.value);
    ASSERT_EQ(passes, s.passes);
  }
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(Sequences, RestartLoopsFireStartCallbacksEveryLoop) {
  Prop p;
  int starts = 0;
  SequencePtr seq = tween::MakeSequence();
  seq->InsertCallback(0.0f, [&] { ++starts; }).Append(p.To(1.0f, 0.5f));
  seq->SetLoops(3, LoopType::Restart);
  Frames(1);
  EXPECT_EQ(starts, 1);
  // Five frames are 0.625 s, or 0.125 s into the second loop of 0.5 s: the start callback has run
  // again and the value is a quarter of the way.
  Frames(4);
  EXPECT_EQ(starts, 2);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  Frames(20);
  EXPECT_EQ(starts, 3);
  EXPECT_FLOAT_EQ(p.value, 1.0f);
}

// Killing the parent ends the nested tween too, with the inner kill callback ahead of the
// sequence's own. The write count taken right after the kill shows that later frames no longer
// touch the value.
TEST_F(Sequences, KillStopsTheNestedTweensAndRunsKillCallbacks) {
  Prop p;
  std::vector<std::string> calls;
  auto inner = p.To(1.0f, 1.0f);
  inner->OnKill([&] { calls.push_back("inner"); });
  SequencePtr seq = tween::MakeSequence();
  seq->Append(inner).OnKill([&] { calls.push_back("sequence"); });
  Frames(2);
  seq->Kill();
  const int writes = p.writes;
  Frames(4);
  EXPECT_EQ(p.writes, writes);
  EXPECT_FALSE(inner->IsActive());
  EXPECT_EQ(calls, (std::vector<std::string>{"inner", "sequence"}));
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

// The sequence loops forever, so the dead target is what ends it. The write count is taken before
// the target dies and must not change afterwards, and the callback behind the tween must not run.
TEST_F(Sequences, DeadNestedTargetKillsTheSequenceWithoutTouchingIt) {
  Prop p;
  bool alive = true;
  bool later = false;
  int killed = 0;
  auto inner = p.To(1.0f, 1.0f);
  inner->SetLiveness([&] { return alive; });
  SequencePtr seq = tween::MakeSequence();
  seq->Append(inner).AppendCallback([&] { later = true; });
  seq->SetLoops(-1).OnKill([&] { ++killed; });
  Frames(2);
  const int writes = p.writes;
  alive = false;
  Frames(20);
  EXPECT_EQ(p.writes, writes);
  EXPECT_FALSE(seq->IsActive());
  EXPECT_FALSE(later);
  EXPECT_EQ(killed, 1);
}

// Refusals are counted from the log and the chain carries on after each one. A refused tween is
// not nested and keeps playing by itself.
TEST_F(Sequences, RefusedAdditionsAreLoggedAndLeaveTheTweenAlone) {
  testing_support::LogCapture log;
  Prop running, endless, late, twice;
  auto started = running.To(1.0f, 1.0f);
  Frames(1);
  SequencePtr seq = tween::MakeSequence();
  seq->AppendInterval(5.0f).Append(started);
  EXPECT_FALSE(started->IsNested());
  auto forever = endless.To(1.0f, 1.0f);
  forever->SetLoops(-1);
  seq->Append(forever).Append(nullptr).Append(seq);
  EXPECT_FALSE(forever->IsNested());

  auto shared = twice.To(1.0f, 1.0f);
  SequencePtr other = tween::MakeSequence();
  other->Append(shared);
  seq->Join(shared);
  // The five are the tween already running, the endless one, the null, the sequence added to
  // itself, and the tween that already belongs to another sequence.
  EXPECT_EQ(log.CountContaining("refused"), 5u);

  Frames(1);  // both sequences start
  auto afterStart = late.To(1.0f, 1.0f);
  seq->Append(afterStart).AppendCallback([] {}).AppendInterval(1.0f);
  // Three more, because a tween, a callback and an interval are each refused once the sequence has
  // started.
  EXPECT_EQ(log.CountContaining("refused"), 8u);
  EXPECT_FALSE(afterStart->IsNested());

  Frames(3);
  // This tween has had 1 + 1 + 3 = 5 frames in total; the late one was made two frames in and has
  // had 3.
  EXPECT_FLOAT_EQ(running.value, 0.625f);  // went on on its own
  EXPECT_FLOAT_EQ(late.value, 0.375f);
  EXPECT_FLOAT_EQ(twice.value, 0.5f);  // moved by the first sequence only
  EXPECT_FLOAT_EQ(seq->Duration(), 5.0f);
  EXPECT_TRUE(log.Contains("has started"));
}

TEST_F(Sequences, CompleteRunsTheRestInOrderAndFiresOnCompleteOnce) {
  std::vector<std::string> calls;
  Prop a, b;
  auto tb = b.To(2.0f, 1.0f);
  tb->OnComplete([&] { calls.push_back("B"); });
  SequencePtr seq = tween::MakeSequence();
  seq->Append(a.To(1.0f, 1.0f))
      .AppendCallback([&] { calls.push_back("middle"); })
      .Append(tb)
      .AppendCallback([&] { calls.push_back("last"); });
  seq->OnComplete([&] { calls.push_back("sequence"); });
  // Completion begins at 0.25 s, partway through the first tween, so the remaining callbacks all
  // have to come from the jump. The second Complete must add nothing to the list.
  Frames(2);
  seq->Complete();
  seq->Complete();
  EXPECT_EQ(calls, (std::vector<std::string>{"middle", "B", "last", "sequence"}));
  EXPECT_FLOAT_EQ(a.value, 1.0f);
  EXPECT_FLOAT_EQ(b.value, 2.0f);
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(Sequences, DelayAndPrependedIntervalComeBeforeTheFirstTween) {
  Prop a, b;
  SequencePtr seq = tween::MakeSequence();
  // The prepended interval pushes the first tween to 0.25, and the duration is 0.25 + 0.5 without
  // the delay. After four frames the delay and interval are used up, so a is just starting; two
  // more take it halfway.
  seq->Append(a.To(1.0f, 0.5f)).PrependInterval(0.25f).Join(b.To(1.0f, 0.25f));
  seq->SetDelay(0.25f);
  EXPECT_FLOAT_EQ(seq->Duration(), 0.75f);
  Frames(4);
  EXPECT_FLOAT_EQ(a.value, 0.0f);
  EXPECT_FLOAT_EQ(b.value, 1.0f);  // joined at the start of the interval
  Frames(2);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
}

// A new sequence plays without being told to, and with a duration of zero it still waits for an
// update before it completes.
TEST_F(Sequences, EmptySequenceCompletesOnItsFirstStep) {
  bool completed = false;
  SequencePtr seq = tween::MakeSequence();
  seq->OnComplete([&] { completed = true; });
  EXPECT_TRUE(seq->IsPlaying());
  Frames(1);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(Sequences, NestedSequencePlaysInsideItsParent) {
  std::vector<std::string> calls;
  Prop a, b;
  SequencePtr inner = tween::MakeSequence();
  inner->Append(a.To(1.0f, 0.5f)).AppendCallback([&] { calls.push_back("inner"); });
  SequencePtr outer = tween::MakeSequence();
  // The inner sequence occupies 0.25 to 0.75 of the outer one, so at 0.5 s its tween is halfway.
  // At 0.75 both callbacks fall due and the inner one goes first.
  outer->Append(b.To(1.0f, 0.25f)).Append(inner).AppendCallback([&] { calls.push_back("outer"); });
  Frames(4);
  EXPECT_FLOAT_EQ(b.value, 1.0f);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_TRUE(calls.empty());
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

// The nested length is the delay plus both loops, 0.25 + 2 * 0.25 = 0.75. The value rests for two
// frames, rises for two and comes back for two.
TEST_F(Sequences, NestedTweenKeepsItsOwnDelayAndLoops) {
  Prop p;
  auto t = p.To(1.0f, 0.25f);
  t->SetDelay(0.25f).SetLoops(2, LoopType::Yoyo);
  SequencePtr seq = tween::MakeSequence();
  seq->Append(t);
  EXPECT_FLOAT_EQ(seq->Duration(), 0.75f);
  const float expected[] = {0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
  for (float e : expected) {
    Frames(1);
    ASSERT_FLOAT_EQ(p.value, e);
  }
}

// Time spent paused is not made up: after ten idle frames and two more playing, the value is at
// 0.5 s of its second.
TEST_F(Sequences, PausedSequenceHoldsItsTweens) {
  Prop p;
  SequencePtr seq = tween::MakeSequence();
  seq->Append(p.To(1.0f, 1.0f));
  Frames(2);
  seq->Pause();
  Frames(10);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  EXPECT_FALSE(seq->IsPlaying());
  seq->Play();
  Frames(2);
  EXPECT_FLOAT_EQ(p.value, 0.5f);
}

TEST_F(Sequences, PauseAndPlayOfANestedTweenAreQuietNoOps) {
  testing_support::LogCapture log;
  Prop p;
  auto inner = p.To(1.0f, 1.0f);
  SequencePtr seq = tween::MakeSequence();
  seq->Append(inner);
  Frames(2);
  inner->Pause();
  Frames(2);
  // Four frames in total, so the two after the Pause counted as well.
  EXPECT_FLOAT_EQ(p.value, 0.5f);
  EXPECT_TRUE(inner->IsPlaying());
  inner->Play();
  EXPECT_EQ(log.Count(), 0u);
  inner->Kill();  // not its own to decide either, but worth a line in the log
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
  EXPECT_TRUE(inner->IsActive());
}

// The sequence's ease bends its timeline before the nested tween sees it: half the time becomes
// 0.25, which the linear tween shows unchanged.
TEST_F(Sequences, EaseOfTheSequenceShapesItsWholeTimeline) {
  Prop p;
  SequencePtr seq = tween::MakeSequence();
  seq->Append(p.To(1.0f, 1.0f));
  seq->SetEase(Ease::InQuad);
  Frames(4);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
}

// The target is set on the sequence, not on the tween inside it, and the returned count is one.
// The address of key serves as the identity; its value is not read here.
TEST_F(Sequences, KillByTargetReachesASequenceWithThatTarget) {
  Prop p;
  const int key = 0;
  SequencePtr seq = tween::MakeSequence();
  seq->Append(p.To(1.0f, 1.0f)).SetTarget(&key);
  EXPECT_EQ(TweenManager::KillTarget(&key), 1);
  EXPECT_FALSE(seq->IsActive());
}

}  // namespace
