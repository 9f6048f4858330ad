// Animation (legacy): named clips, the default clip on enable, ends and loops.
#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimationClip;
using engine::AnimationWrap;

// Plays named clips on the Animation component and checks on stepped time which clip runs and how
// far it is. Clips have to be registered before Play or an enable can start them; Step then moves
// the clock on by kDt a step.
class AnimationTest : public testing_support::EngineFixture {
 protected:
  static constexpr float kDt = 0.1f;
};

TEST_F(AnimationTest, DefaultClipPlaysOnEnableAndStopsAtItsEnd) {
  auto& go = engine::GameObject::Create("CastleAnim");
  // Inactive first, so that the clip is already set when activation enables the component and
  // starts it.
  go.SetActive(false);
  auto& anim = go.AddComponent<engine::Animation>();
  anim.SetClip(AnimationClip{"flag", 0.3f, AnimationWrap::Once});
  go.SetActive(true);
  EXPECT_TRUE(anim.IsPlaying("flag"));
  Step(2, kDt);
  EXPECT_TRUE(anim.isPlaying());
  // The first two steps reach 0.2 s of 0.3 s; these two go past the end.
  Step(2, kDt);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_EQ(anim.playingClipName(), "");
}

TEST_F(AnimationTest, PlayByNameLoopsAndDisabledHolds) {
  auto& anim = engine::GameObject::Create("item").AddComponent<engine::Animation>();
  anim.AddClip({"swing", 0.4f, AnimationWrap::Loop});
  anim.AddClip({"shake", 1.0f, AnimationWrap::Once});
  EXPECT_FALSE(anim.isPlaying());
  ASSERT_TRUE(anim.Play("swing"));
  Step(5, kDt);
  EXPECT_TRUE(anim.IsPlaying("swing"));
  // Five steps make 0.5 s, which wraps at 0.4 s to 0.1 s.
  EXPECT_NEAR(anim.time(), 0.1f, 1e-4f);
  anim.SetEnabled(false);
  Step(2, kDt);
  EXPECT_NEAR(anim.time(), 0.1f, 1e-4f);
  anim.SetEnabled(true);
  ASSERT_TRUE(anim.Play("shake"));
  EXPECT_FALSE(anim.IsPlaying("swing"));
  EXPECT_FALSE(anim.Play("dance"));
  EXPECT_TRUE(anim.IsPlaying("shake"));
  EXPECT_TRUE(log.Contains("no clip 'dance'"));
  anim.Stop();
  EXPECT_FALSE(anim.isPlaying());
}

}  // namespace
