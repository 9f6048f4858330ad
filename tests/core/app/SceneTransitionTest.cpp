// The fade mask's fades: fixed-rate steps gathered from frame time, a fade replacing the other,
// and a speed that would never finish.
#include "core/app/SceneTransition.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using game::SceneTransition;

// Drives the fade mask over a small hierarchy built by hand and reads the result from the alpha of
// the background image. The constructor makes the children first and adds the mask component last,
// since waking looks the children up by name. Tests then start fades on that component and step
// virtual time. They also cover a nested background, a fade that replaces another, and a speed of
// zero.
class SceneTransitionTest : public testing_support::EngineFixture {
 protected:
  SceneTransitionTest() {
    GameObject& root = GameObject::Create<engine::RectTransform>("SceneTransition");
    GameObject::Create<engine::RectTransform>("Mask", &root.transform());
    GameObject& background = GameObject::Create<engine::RectTransform>("MaskBackground", &root.transform());
    image = &background.AddComponent<engine::Image>();
    image->SetColor({0, 0, 0, 0});
    mask = &root.AddComponent<SceneTransition>();
    mask->transVelo = 10.0f;  // 0.2 of the blend per fixed step: done after five steps, 0.1 s
  }
  float alpha() const { return image->color().a; }

  engine::Image* image = nullptr;
  SceneTransition* mask = nullptr;
};

TEST_F(SceneTransitionTest, WakingFindsItsChildrenAndTakesTheReference) {
  EXPECT_EQ(SceneTransition::Instance(), mask);
  EXPECT_EQ(mask->bg.get(), image);
  ASSERT_TRUE(mask->maskTransform);
  EXPECT_EQ(mask->maskTransform->gameObject().name(), "Mask");
}

// The fixture's own mask is already awake here, so the second component also shows that the
// reference moves from the older copy to the newer one.
TEST_F(SceneTransitionTest, ABackgroundInsideTheMaskIsFoundToo) {
  GameObject& root = GameObject::Create<engine::RectTransform>("OtherTransition");
  GameObject& inner = GameObject::Create<engine::RectTransform>("Mask", &root.transform());
  auto& nested = GameObject::Create<engine::RectTransform>("MaskBackground", &inner.transform())
                     .AddComponent<engine::Image>();
  auto& other = root.AddComponent<SceneTransition>();
  EXPECT_EQ(other.bg.get(), &nested);
  EXPECT_EQ(SceneTransition::Instance(), &other) << "the newest takes the reference";
}

// The pace is one step per 0.02 s of frame time, whatever the frame rate.
class FadePace : public SceneTransitionTest, public ::testing::WithParamInterface<float> {};

TEST_P(FadePace, FadeOutReachesOpaqueBlackInFiveFixedSteps) {
  const float dt = GetParam();
  mask->PlayFadeOutAnim();
  EXPECT_FLOAT_EQ(alpha(), 0.0f) << "the first step sets the start colour";
  // At 0.03 s this is two frames, yet three fixed steps are due, so one frame has to run more than
  // one step. The lower bound of 0.3 lies between one step (0.2) and two (0.4), which leaves room
  // for rounding in the frame count.
  Step(static_cast<int>(0.06f / dt), dt);
  EXPECT_GT(alpha(), 0.3f);
  EXPECT_LT(alpha(), 1.0f);
  Step(static_cast<int>(0.1f / dt) + 1, dt);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  EXPECT_FLOAT_EQ(image->color().r, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FadePace, ::testing::Values(0.005f, 0.02f, 0.03f));

TEST_F(SceneTransitionTest, AFadeInStartedDuringAFadeOutReplacesIt) {
  mask->PlayFadeOutAnim();
  Step(2, 0.02f);
  mask->PlayFadeInAnim();
  Step(30, 0.02f);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  // The fade-in takes 0.1 s and was over long ago. A fade-out still running beside it would raise
  // the alpha again.
  Step(30, 0.02f);
  EXPECT_FLOAT_EQ(alpha(), 0.0f) << "nothing fights it afterwards";
}

TEST_F(SceneTransitionTest, ASpeedThatNeverAdvancesEndsTheFadeAtOnce) {
  mask->transVelo = 0.0f;
  mask->PlayFadeOutAnim();
  // No frame is stepped before this check, so the end colour has to be set within the call itself.
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  EXPECT_TRUE(log.Contains("transVelo is not positive"));
}

}  // namespace
