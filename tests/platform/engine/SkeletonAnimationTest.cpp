// SkeletonAnimation: named animations on tracks, looping and completing on the clock.
#include "engine/render/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimationWrap;

// Plays named animations of 0.5, 0.3 and 1 second on one skeleton while Step moves the clock on in
// steps of 0.1 s. SetAnimation puts an animation on a numbered track, and each track keeps its own
// time. Once stops that time at the animation's length, while Loop wraps it round.
class SkeletonAnimationTest : public testing_support::EngineFixture {
 protected:
  SkeletonAnimationTest() : chest(engine::GameObject::Create("chest").AddComponent<engine::SkeletonAnimation>()) {
    chest.SetAnimations({{"open1", 0.5f}, {"close1", 0.3f}, {"idle", 1.0f}});
  }
  engine::SkeletonAnimation& chest;
};

TEST_F(SkeletonAnimationTest, OnceCompletesAndHoldsLoopWraps) {
  // Names come back sorted, not in the order they were given.
  EXPECT_EQ(chest.animationNames(), (std::vector<std::string>{"close1", "idle", "open1"}));
  ASSERT_TRUE(chest.SetAnimation(0, "open1", AnimationWrap::Once));
  ASSERT_TRUE(chest.SetAnimation(1, "idle", AnimationWrap::Loop));
  Step(4, 0.1f);
  EXPECT_FALSE(chest.IsComplete(0));
  // Six steps make 0.6 s, past the 0.5 s length, so the track time is held at 0.5.
  Step(2, 0.1f);
  EXPECT_TRUE(chest.IsComplete(0));
  EXPECT_FLOAT_EQ(chest.TrackTime(0), 0.5f);
  // Twelve steps make 1.2 s, which wraps to 0.2 in the 1 s loop; a looping track does not count as
  // complete.
  Step(6, 0.1f);
  EXPECT_FALSE(chest.IsComplete(1));
  EXPECT_NEAR(chest.TrackTime(1), 0.2f, 1e-4f);
  EXPECT_EQ(chest.AnimationName(), "open1");
}

TEST_F(SkeletonAnimationTest, UnknownNamesAreLoggedAndChangeNothing) {
  chest.SetAnimation(0, "idle", AnimationWrap::Loop);
  EXPECT_FALSE(chest.SetAnimation(0, "open9", AnimationWrap::Once));
  EXPECT_EQ(chest.AnimationName(), "idle");
  EXPECT_TRUE(log.Contains("no animation 'open9'"));
}

TEST_F(SkeletonAnimationTest, DisabledSkeletonStandsStill) {
  chest.SetAnimation(0, "idle", AnimationWrap::Loop);
  chest.SetEnabled(false);
  Step(3, 0.1f);
  EXPECT_EQ(chest.TrackTime(0), 0.0f);
}

}  // namespace
