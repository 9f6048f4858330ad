// The selectable sprite kinds: previews pulse, the confirmed look shows white, and the build
// places its effects on the chosen variant.
#include "castle/items/ItemSelect.h"

#include <gtest/gtest.h>

#include "castle/items/ChangeTexture.h"
#include "castle/items/ItemFixedSelected.h"
#include "castle/items/ItemSelectSingleAnim.h"
#include "castle/items/ItemSelectWithDiffEffect.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"
#include "support/ItemParts.h"
#include "support/RecordingCastleStory.h"

namespace {

using engine::GameObject;
using game::ItemAnim;

// Builds small sprite items and drives them through preview, confirmation and build, one fixed
// time step after another. A preview is started with SelectShowImage and ended with ShowImage; a
// build is started with PlayEffect, which places effect objects, waits for them and then reports
// to the recording story. Behaviour shared by several kinds is written once as a typed test, while
// effect placement, which differs between kinds, has tests of its own. Items are stepped once
// before use so that they have started.
constexpr float kDt = 0.05f;
// Also fixes the expected counts: a variant's own sprite plus two parts makes three.
constexpr int kPartsPerVariant = 2;

// Holds what the kinds share: clean user data, a registered build effect and a factory for a fully
// wired item.
class SpriteKinds : public testing_support::EngineFixture {
 protected:
  SpriteKinds() {
    game::UserDataManager::Reset();
    testing_support::RegisterEffect("Effect/Test/build", [](GameObject& root) {
      // The effect's single state lasts one second, so tests that wait 1.5 seconds are past its
      // end.
      testing_support::AddOneStateAnimator(root, 1.0f);
      root.AddComponent<game::ChangeTexture>();
    });
  }
  ~SpriteKinds() override { game::UserDataManager::Reset(); }

  // An item with a plain look and three variants, each a sprite with two sprite parts and an
  // animator, the variants held by their own holder objects.
  template <class Kind>
  Kind& Make() {
    GameObject& go = GameObject::Create("Item");
    Kind& item = go.AddComponent<Kind>();
    item.originalImage = &testing_support::AddSprite("plain", &go.transform()).gameObject();
    for (int k = 0; k < 3; ++k) {
      GameObject& holder = GameObject::Create("holder_" + std::to_string(k), &go.transform());
      engine::SpriteRenderer& variant = testing_support::AddSprite("look_" + std::to_string(k), &holder.transform());
      // Variant k stands at x = k and y = 1, so the position of an effect tells which variant it
      // was placed on.
      variant.transform().SetLocalPosition({static_cast<float>(k), 1, 0});
      for (int p = 0; p < kPartsPerVariant; ++p) testing_support::AddSprite("part", &variant.transform());
      testing_support::AddOneStateAnimator(variant.gameObject(), 0.5f);
      item.imageArray.emplace_back(&variant.gameObject());
    }
    item.effectObj = "Effect/Test/build";
    // Starts the item only after its looks and effect path are in place.
    Step(1, kDt);
    return item;
  }
  static engine::SpriteRenderer& Sprite(const ItemAnim& item, int k) {
    return *item.imageArray[static_cast<std::size_t>(k)]->GetComponent<engine::SpriteRenderer>();
  }
  static engine::Animator& Animator(const ItemAnim& item, int k) {
    return *item.imageArray[static_cast<std::size_t>(k)]->GetComponent<engine::Animator>();
  }
  // Effects are found by their ChangeTexture component anywhere below the item, so the result is
  // empty when none was placed.
  static std::vector<game::ChangeTexture*> Effects(const ItemAnim& item) {
    return item.gameObject().GetComponentsInChildren<game::ChangeTexture>();
  }

  // Counts the item reports and role actions of a build, which lets tests check that a step ends
  // exactly once.
  testing_support::RecordingCastleStory story;
};

TEST_F(SpriteKinds, ThePlainSelectableKindPlacesOneEffectPerSpriteAndOnlyTheFirstReports) {
  auto& item = Make<game::ItemSelect>();
  item.selectImage = 2;
  item.PlayEffect(0);
  // Long enough for the effects to be placed, and far short of their one-second end.
  Step(2, kDt);
  const std::vector<game::ChangeTexture*> effects = Effects(item);
  // One effect for the variant's own sprite and one for each of its two parts, three in all.
  ASSERT_EQ(effects.size(), 1u + kPartsPerVariant);
  EXPECT_TRUE(effects[0]->finishSendPlot);
  // If the others reported as well, one build would end the story step several times.
  for (std::size_t i = 1; i < effects.size(); ++i) EXPECT_FALSE(effects[i]->finishSendPlot);
  // The first effect takes the local x of variant 2, which is 2.
  EXPECT_FLOAT_EQ(effects[0]->transform().localPosition().x, 2.0f);
  // 1.5 / 0.05 gives 30 steps, enough for the one-second effect to finish.
  Step(static_cast<int>(1.5f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_TRUE(item.imageArray[2]->activeSelf());
  EXPECT_EQ(story.roleActions, 1);
}

TEST_F(SpriteKinds, WithoutAnEffectTemplateTheLookShowsAndTheStepEnds) {
  auto& item = Make<game::ItemSelect>();
  item.effectObj = "Effect/Test/missing";
  item.selectImage = 1;
  item.PlayEffect(0);
  Step(3, kDt);
  // No effect exists whose end could trigger the report, so the build has to report by itself or
  // the story would wait forever.
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_TRUE(item.imageArray[1]->activeSelf());
}

TEST_F(SpriteKinds, AnEffectPathOutsideTheResourcesIsRefusedAndTheStepStillEnds) {
  auto& item = Make<game::ItemSelect>();
  item.effectObj = "../../Effect/Test/build";
  item.selectImage = 0;
  item.PlayEffect(0);
  Step(3, kDt);
  // The path ends like the registered one, so this also shows that it is not shortened to a name
  // that exists.
  EXPECT_TRUE(Effects(item).empty());
  EXPECT_TRUE(log.Contains("lies outside the resources"));
  EXPECT_EQ(story.itemReports, 1);
}

// Runs the same preview test for each listed kind; a kind added to the list gets the test without
// further code.
template <class Kind>
class PreviewPulse : public SpriteKinds {};

using PulsingKinds = testing::Types<game::ItemSelect, game::ItemFixedSelected, game::ItemSelectSingleAnim,
                                    game::ItemSelectWithDiffEffect>;
TYPED_TEST_SUITE(PreviewPulse, PulsingKinds);

TYPED_TEST(PreviewPulse, PreviewingOneThenTwoLeavesOnlyTwoPulsingAndShowingItStopsThePulse) {
  // The base class depends on the template parameter, so the call needs "this->template" to be
  // parsed as a template.
  auto& item = this->template Make<TypeParam>();
  item.SelectShowImage(1, true);
  // Variant 1 is not closed first; the second preview itself has to stop the first pulse.
  item.SelectShowImage(2, true);
  testing_support::EngineFixture::Step(3, kDt);
  // Two samples taken two steps apart tell a resting colour from a moving one: variant 1 must be
  // equal in both, variant 2 must differ.
  const engine::Color one = this->Sprite(item, 1).color();
  const engine::Color two = this->Sprite(item, 2).color();
  testing_support::EngineFixture::Step(2, kDt);
  EXPECT_EQ(this->Sprite(item, 1).color(), one);
  EXPECT_NE(this->Sprite(item, 2).color(), two);
  EXPECT_EQ(item.selectImage, 2);
  item.ShowImage(2);
  testing_support::EngineFixture::Step(3, kDt);
  // Stopping has to restore full white, not leave the sprite at whatever shade the pulse had
  // reached.
  EXPECT_EQ(this->Sprite(item, 2).color(), engine::Color::white());
  EXPECT_TRUE(item.imageArray[2]->activeSelf());
  EXPECT_FALSE(item.imageArray[1]->activeSelf());
}

// Covers the kinds listed below, where each variant carries the animator that a repeated preview
// runs.
template <class Kind>
class SelectAnimation : public SpriteKinds {};

using OwnAnimatorKinds = testing::Types<game::ItemSelect, game::ItemFixedSelected, game::ItemSelectSingleAnim>;
TYPED_TEST_SUITE(SelectAnimation, OwnAnimatorKinds);

TYPED_TEST(SelectAnimation, TheFirstPreviewNeverRunsIt) {
  auto& item = this->template Make<TypeParam>();
  // Switched on so that the flag of the call alone decides: true marks the first preview and keeps
  // the animator off, false lets it run.
  item.isShake = true;
  item.SelectShowImage(1, true);
  EXPECT_FALSE(this->Animator(item, 1).enabled());
  item.SelectShowImage(1, false);
  EXPECT_TRUE(this->Animator(item, 1).enabled());
  // Only the previewed variant may move; its neighbour's animator stays off.
  EXPECT_FALSE(this->Animator(item, 0).enabled());
}

TEST_F(SpriteKinds, TheFixedKindPulsesEveryPartOfTheVariant) {
  auto& item = Make<game::ItemFixedSelected>();
  item.SelectShowImage(0, true);
  // One tween for the variant's sprite and one for each part: 1 + 2 = 3.
  EXPECT_EQ(item.selectShowTweener.size(), 1u + kPartsPerVariant);
}

TEST_F(SpriteKinds, TheDiffEffectKindPlacesTheChosenVariantsEffectAtItsOffset) {
  testing_support::RegisterEffect("Effect/Test/other", [](GameObject& root) {
    testing_support::AddOneStateAnimator(root, 1.0f);
    root.AddComponent<game::ChangeTexture>();
    // The extra child is a marker: this template's copies have one child and those of
    // "Effect/Test/build" have none, so childCount tells them apart.
    GameObject::Create("other", &root.transform());
  });
  auto& item = Make<game::ItemSelectWithDiffEffect>();
  // Only entry 2 names the other template, so picking any other index shows up in the child count.
  item.effectArray = {"Effect/Test/other", "Effect/Test/other", "Effect/Test/build"};
  item.positionOffset = {{0, 0, 0}, {0, 0, 0}, {0.5f, -0.25f, 0}};
  item.isImageAfterEffectShow = true;
  item.selectImage = 2;
  item.PlayEffect(0);
  Step(2, kDt);
  const std::vector<game::ChangeTexture*> effects = Effects(item);
  // One effect for the whole variant here, where ItemSelect places three on the same parts.
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->transform().childCount(), 0);  // entry 2's template
  // The variant's position plus its own offset: 2 + 0.5 = 2.5 across, and 1 - 0.25 = 0.75 up.
  EXPECT_FLOAT_EQ(effects[0]->transform().localPosition().x, 2.5f);
  EXPECT_FLOAT_EQ(effects[0]->transform().localPosition().y, 0.75f);
  Step(static_cast<int>(1.5f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_TRUE(item.imageArray[2]->activeSelf());
}

}  // namespace
