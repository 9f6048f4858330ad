// Transform shortcuts inside the engine's frame loop: properties, spaces, clocks and destroyed
// targets.
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::Transform;
using engine::Vector3;
using tween::Ease;
using tween::TweenManager;

// Gives exact frame times, so a 1 s tween is halfway after four frames and finished after eight.
// That lets several checks below use a tolerance of zero.
constexpr float kDt = 0.125f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Resets the manager on both sides of each test, because active tweens are static state and
// ActiveCount is compared with exact numbers.
class TransformTweens : public testing_support::EngineFixture {
 protected:
  TransformTweens() { TweenManager::Reset(); }
  ~TransformTweens() override { TweenManager::Reset(); }

  static void Frames(int count) { Step(count, kDt); }

  // Returns a reference to a transform that belongs to its game object, so it dangles once that
  // object is destroyed.
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent).transform();
  }
};

TEST_F(TransformTweens, FrameLoopStepsTheTweensOnGameTime) {
  Transform& t = Make("piece");
  tween::DOLocalMove(t, {2.0f, 4.0f, 0.0f}, 1.0f)->SetEase(Ease::Linear);
  Frames(4);
  ExpectNear(t.localPosition(), {1.0f, 2.0f, 0.0f});
  // With a scale of 0 the four frames still run but add no game time. The tween keeps its 0.5 s of
  // progress and needs just four more frames afterwards.
  engine::Time::SetTimeScale(0.0f);
  Frames(4);
  ExpectNear(t.localPosition(), {1.0f, 2.0f, 0.0f});
  engine::Time::SetTimeScale(1.0f);
  Frames(4);
  // Zero tolerance: the last step must write the end value itself, not a blend that comes close to
  // it.
  ExpectNear(t.localPosition(), {2.0f, 4.0f, 0.0f}, 0.0f);
}

// This sequence has no target and no inner tween, so the manager must step it for its own sake.
// The callback is due at 0.25 s: one frame is too early, the second reaches it exactly.
TEST_F(TransformTweens, SequenceOfCallbacksAloneRunsInTheFrameLoop) {
  int calls = 0;
  auto timer = tween::MakeSequence();
  timer->AppendInterval(0.25f).AppendCallback([&] { ++calls; });
  Frames(1);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(timer->IsActive());
}

TEST_F(TransformTweens, UnscaledTweenRunsWhileTheGameIsStopped) {
  Transform& t = Make("bar");
  tween::DOLocalMoveY(t, 1.0f, 0.5f)->SetEase(Ease::Linear).SetUpdate(tween::UpdateClock::Unscaled);
  // Game time stops, yet two frames of real time still cover half of the 0.5 s.
  engine::Time::SetTimeScale(0.0f);
  Frames(2);
  EXPECT_NEAR(t.localPosition().y, 0.5f, 1e-5);
  // The time scale is global state, so it is put back before the test ends.
  engine::Time::SetTimeScale(1.0f);
}

// The end is given in world space while the result is read in local space: world x 12 under a
// parent at x 10 is local x 2.
TEST_F(TransformTweens, WorldMoveAccountsForTheParent) {
  Transform& parent = Make("board");
  parent.SetPosition({10.0f, 0.0f, 0.0f});
  Transform& child = Make("piece", &parent);
  tween::DOMove(child, {12.0f, 2.0f, 0.0f}, 0.5f);
  Frames(4);
  ExpectNear(child.localPosition(), {2.0f, 2.0f, 0.0f});
}

TEST_F(TransformTweens, OneAxisLeavesTheOthersAlone) {
  Transform& t = Make("piece");
  t.SetLocalPosition({1.0f, 2.0f, 3.0f});
  t.SetLocalScale({0.0f, 1.0f, 1.0f});
  tween::DOLocalMoveX(t, 5.0f, 0.5f)->SetEase(Ease::Linear);
  tween::DOScaleX(t, 1.0f, 0.25f);
  Frames(1);
  // The tween must read the current position at each write and replace x alone. If it wrote back
  // the vector it started from, y would return to 2.
  t.SetLocalPosition({t.localPosition().x, 7.0f, 3.0f});  // someone else moves y meanwhile
  Frames(3);
  ExpectNear(t.localPosition(), {5.0f, 7.0f, 3.0f});
  ExpectNear(t.localScale(), {1.0f, 1.0f, 1.0f});
}

// Rounding applies to the written value, not to the progress. At 0.375 s the raw x is 1.125 and 1
// is written; at 0.625 s it is 1.875 and 2 is written. Had progress been built on rounded values,
// the steps would drift.
TEST_F(TransformTweens, SnappingRoundsEveryWrittenPosition) {
  Transform& t = Make("piece");
  tween::DOLocalMove(t, {3.0f, 0.0f, 0.0f}, 1.0f, tween::Snapping::On)->SetEase(Ease::Linear);
  Frames(3);  // 1.125 unrounded
  ExpectNear(t.localPosition(), {1.0f, 0.0f, 0.0f}, 0.0f);
  Frames(2);  // 1.875
  ExpectNear(t.localPosition(), {2.0f, 0.0f, 0.0f}, 0.0f);
}

TEST_F(TransformTweens, SnappingOneAxisLeavesTheOthersUnrounded) {
  Transform& t = Make("bar");
  // Fractions on y and z would show up as changed if the whole vector were rounded.
  t.SetLocalPosition({0.0f, 2.5f, 0.25f});
  tween::DOLocalMoveX(t, 3.0f, 1.0f, tween::Snapping::On)->SetEase(Ease::Linear);
  Frames(3);
  ExpectNear(t.localPosition(), {1.0f, 2.5f, 0.25f}, 0.0f);
}

// From 350 to 30 degrees is 40 degrees forward through zero, so halfway is 370, which reads as 10.
// Blending the plain numbers would turn the wheel backwards and give 190 at this point.
TEST_F(TransformTweens, RotationTakesTheShortWay) {
  Transform& t = Make("wheel");
  t.SetLocalEulerAngles({0.0f, 0.0f, 350.0f});
  tween::DOLocalRotate(t, {0.0f, 0.0f, 30.0f}, 1.0f)->SetEase(Ease::Linear);
  Frames(4);
  EXPECT_NEAR(t.localEulerAngles().z, 10.0f, 1e-3);
  Frames(4);
  EXPECT_NEAR(t.localEulerAngles().z, 30.0f, 1e-3);
}

TEST_F(TransformTweens, DestroyedTargetStopsItsTweens) {
  Transform& t = Make("piece");
  bool completed = false;
  auto move = tween::DOLocalMove(t, {1.0f, 0.0f, 0.0f}, 1.0f);
  move->OnComplete([&] { completed = true; });
  // A jump is a sequence, not a single tween, so this checks that a dead target ends that kind
  // too.
  auto jump = tween::DOLocalJump(t, {0.0f, 1.0f, 0.0f}, 0.5f, 1, 1.0f);
  Frames(2);
  Object::Destroy(&t.gameObject());
  Frames(10);  // would touch freed memory (and fail under the sanitizer) if the tweens went on
  EXPECT_FALSE(move->IsActive());
  EXPECT_FALSE(jump->IsActive());
  // Losing the target is not a completion, so OnComplete must stay silent even though the frames
  // run past the full 1 s.
  EXPECT_FALSE(completed);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TransformTweens, KillTargetStopsTheTweensOfThatTransform) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  tween::DOScale(a, 2.0f, 1.0f);
  tween::DOPunchScale(a, {0.5f, 0.5f, 0.5f}, 1.0f, 4);
  tween::DOScale(b, 2.0f, 1.0f)->SetEase(Ease::Linear);
  Frames(2);
  // Both the plain scale and the punch are registered under the transform, hence two. Tweens of b
  // have another address as key and go on.
  EXPECT_EQ(TweenManager::KillTarget(&a), 2);
  // A copy, so later writes to the transform can't change the value compared against.
  const Vector3 held = a.localScale();
  Frames(2);
  ExpectNear(a.localScale(), held, 0.0f);
  ExpectNear(b.localScale(), {1.5f, 1.5f, 1.5f});
}

// With one jump in 0.25 s, the first frame falls on the middle: half of x, 0.39, and the full
// height. The height is negative, so the piece dips to -0.06 before it comes back to y 0.
TEST_F(TransformTweens, LocalJumpIsASequenceLandingOnItsEnd) {
  Transform& t = Make("piece");
  auto jump = tween::DOLocalJump(t, {0.78f, 0.0f, 0.0f}, -0.06f, 1, 0.25f);
  Frames(1);
  ExpectNear(t.localPosition(), {0.39f, -0.06f, 0.0f});
  Frames(1);
  ExpectNear(t.localPosition(), {0.78f, 0.0f, 0.0f});
  EXPECT_FALSE(jump->IsActive());
}

TEST_F(TransformTweens, PunchesAndShakesEndWhereTheyBegan) {
  Transform& t = Make("vase");
  t.SetLocalPosition({1.0f, 2.0f, 0.0f});
  t.SetLocalScale({1.0f, 1.0f, 1.0f});
  tween::DOPunchRotation(t, {0.0f, 0.0f, 20.0f}, 1.0f, 4);
  tween::DOShakePosition(t, {0.3f, 0.3f, 0.0f}, 1.0f);
  tween::DOShakeScale(t, {0.2f, 0.2f, 0.0f}, 1.0f);
  Frames(3);
  // Checks only that the shake has moved the object, not where to, so the test doesn't depend on
  // the shake's pattern.
  EXPECT_GT(Vector3::Distance(t.localPosition(), {1.0f, 2.0f, 0.0f}), 0.0f);
  // Nine frames in all, one more than the 1 s needs, so each effect has ended and must have
  // restored its start.
  Frames(6);
  ExpectNear(t.localPosition(), {1.0f, 2.0f, 0.0f});
  ExpectNear(t.localScale(), {1.0f, 1.0f, 1.0f});
  EXPECT_NEAR(t.localEulerAngles().z, 0.0f, 1e-3);
}

// The path begins at the coin's world position, (0, 5, 0), inherited from the parent. Its legs are
// 3 and 4 units long, so 7 s means one unit per second, and 2 s reaches y 7. Time is shared out by
// length: an equal 3.5 s per leg would give about 6.7.
TEST_F(TransformTweens, WorldPathGoesThroughItsPoints) {
  Transform& parent = Make("board");
  parent.SetPosition({0.0f, 5.0f, 0.0f});
  Transform& t = Make("coin", &parent);
  tween::DOPath(t, {{0.0f, 8.0f, 0.0f}, {4.0f, 8.0f, 0.0f}}, 7.0f, tween::PathType::Linear)
      ->SetEase(Ease::Linear);
  Frames(16);  // 2 s
  ExpectNear(t.position(), {0.0f, 7.0f, 0.0f});
  Frames(40);
  ExpectNear(t.position(), {4.0f, 8.0f, 0.0f});
}

}  // namespace
