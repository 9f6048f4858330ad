// Interface shortcuts in the frame loop: fades and colours of images, texts and canvas groups,
// kill by element, and elements destroyed mid-tween.
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "tween/UiTweens.h"

namespace {

using engine::Color;
using engine::GameObject;
using tween::Ease;
using tween::TweenManager;

// Exact in binary, so eight frames are exactly 1 s and a delay or fade of that length ends on a
// frame. The tests add a component to one shared element, tween it and read the component back.
constexpr float kDt = 0.125f;

// Clears the static tween manager before and after each test, so the kill counts include only
// tweens made in the test.
class UiTweens : public testing_support::EngineFixture {
 protected:
  UiTweens() { TweenManager::Reset(); }
  ~UiTweens() override { TweenManager::Reset(); }

  // Initialised after the base fixture's constructor and before this class's own body runs. It is
  // a reference, so it must not be used once the element is destroyed.
  GameObject& go = GameObject::Create<engine::RectTransform>("Element");
};

TEST_F(UiTweens, ImageFadeChangesOnlyTheAlpha) {
  auto& image = go.AddComponent<engine::Image>();
  image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  tween::DOFade(image, 0.0f, 1.0f)->SetEase(Ease::Linear);
  Step(4, kDt);
  EXPECT_NEAR(image.color().a, 0.5f, 1e-4f);
  // Red is compared far more tightly than the half-faded alpha, because a fade must leave it
  // untouched.
  EXPECT_FLOAT_EQ(image.color().r, 0.2f);
  Step(4, kDt);
  EXPECT_FLOAT_EQ(image.color().a, 0.0f);
}

TEST_F(UiTweens, TextColourReachesItsEnd) {
  auto& text = go.AddComponent<engine::Text>();
  // The default easing is kept because only the end is checked, and that must match exactly.
  tween::DOColor(text, Color::red(), 0.5f);
  Step(4, kDt);
  EXPECT_EQ(text.color(), Color::red());
}

TEST_F(UiTweens, CanvasGroupFadeAfterADelay) {
  auto& group = go.AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0.0f);
  // The group stays at alpha 0 for the eight frames of delay. Four more then give 0.5, and the
  // last four give 1.
  tween::DOFade(group, 1.0f, 1.0f)->SetDelay(1.0f).SetEase(Ease::Linear);
  Step(8, kDt);
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
  Step(4, kDt);
  EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
  Step(4, kDt);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
}

TEST_F(UiTweens, KilledByTheElementOrStoppedByItsDestruction) {
  auto& image = go.AddComponent<engine::Image>();
  auto& text = GameObject::Create<engine::RectTransform>("Label").AddComponent<engine::Text>();
  tween::DOFade(image, 0.0f, 1.0f);
  tween::DOFade(text, 0.0f, 1.0f);
  // Matches the image component by address, so the label's fade keeps running until its object is
  // destroyed.
  EXPECT_EQ(TweenManager::KillTarget(&image), 1);
  engine::Object::DestroyImmediate(&text.gameObject());
  // Runs past the full 1 s of both fades: the image must keep alpha 1, and the destroyed label
  // must raise no exception.
  Step(10, kDt);
  EXPECT_FLOAT_EQ(image.color().a, 1.0f);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

}  // namespace
