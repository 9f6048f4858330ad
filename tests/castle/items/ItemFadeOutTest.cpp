// The scripted build kinds: fade-out part by part, fade-in, and the staged item.
#include "castle/items/ItemFadeOut.h"

#include <gtest/gtest.h>

#include <optional>

#include "castle/items/ChangeTexture.h"
#include "castle/items/ItemFadeIn.h"
#include "castle/items/ItemStageAnim.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"
#include "support/ItemParts.h"
#include "support/RecordingCastleStory.h"

namespace {

using engine::GameObject;

constexpr float kDt = 0.02f;

// Builds an item of any scripted kind with an old look made of separate sprites and one new look.
// The tests play the build and follow the alpha of the old parts and the story's reports.
class ScriptedKinds : public testing_support::EngineFixture {
 protected:
  ScriptedKinds() { game::UserDataManager::Reset(); }
  ~ScriptedKinds() override { game::UserDataManager::Reset(); }

  // An item whose old look holds `parts` sprites, with one new-look variant.
  template <class Kind>
  Kind& Make(int parts) {
    Kind& item = GameObject::Create("Item").AddComponent<Kind>();
    GameObject& old = GameObject::Create("old", &item.transform());
    for (int p = 0; p < parts; ++p) testing_support::AddSprite("old_" + std::to_string(p), &old.transform());
    item.originalImage = &old;
    GameObject& fresh = testing_support::AddSprite("new", &item.transform()).gameObject();
    item.imageArray.emplace_back(&fresh);
    // Lets the item start with its looks already attached.
    Step(1, kDt);
    return item;
  }
  static float Alpha(const GameObject& old, int p) {
    return old.transform().GetChild(p)->gameObject().GetComponent<engine::SpriteRenderer>()->color().a;
  }

  testing_support::RecordingCastleStory story;
};

TEST_F(ScriptedKinds, AFadeOutStartsPartsHalfASecondApartReportsThenHidesTheOldLook) {
  auto& item = Make<game::ItemFadeOut>(4);
  const GameObject& old = *item.originalImage;
  item.PlayEffect(0);
  // Each part's start is the first frame in which its alpha is below 1, and later frames do not
  // overwrite it. The loop ends when the old look is hidden, or after 6 s if that never happens.
  std::vector<std::optional<float>> started(4);
  std::optional<float> hidden;
  for (int i = 0; i < static_cast<int>(6.0f / kDt) && !hidden; ++i) {
    Step(1, kDt);
    for (int p = 0; p < 4; ++p) {
      if (!started[static_cast<std::size_t>(p)] && Alpha(old, p) < 1.0f) started[static_cast<std::size_t>(p)] = engine::Time::time();
    }
    if (!old.activeSelf()) hidden = engine::Time::time();
  }
  for (int p = 0; p < 4; ++p) ASSERT_TRUE(started[static_cast<std::size_t>(p)].has_value()) << p;
  for (int p = 1; p < 4; ++p) {
    EXPECT_NEAR(*started[static_cast<std::size_t>(p)] - *started[static_cast<std::size_t>(p - 1)], 0.5f, 1.5f * kDt);
  }
  ASSERT_TRUE(story.firstItemReport.has_value());
  // Four parts at half a second each: the last starts at 1.5 s and the report comes at 2.0 s after
  // the first start.
  EXPECT_NEAR(*story.firstItemReport - *started[0], 2.0f, 3 * kDt);
  ASSERT_TRUE(hidden.has_value());
  // The report does not wait for the old look to go; that happens 2.5 s later, about 4.5 s after
  // the first part began.
  EXPECT_NEAR(*hidden - *story.firstItemReport, 2.5f, 1.5f * kDt);
  EXPECT_TRUE(item.imageArray[0]->activeSelf());
  EXPECT_EQ(story.itemReports, 1);
}

TEST_F(ScriptedKinds, AFadeInIsAboutHalfWayAfterHalfItsTime) {
  auto& item = Make<game::ItemFadeIn>(1);
  item.PlayEffect(0);
  Step(1, kDt);  // the fade begins a frame after the delay
  // Half of a 1.5 s fade; 37 whole frames fit, 0.74 s, and the tolerance absorbs the rest.
  Step(static_cast<int>(0.75f / kDt), kDt);
  EXPECT_NEAR(Alpha(*item.originalImage, 0), 0.5f, 0.05f);
  Step(static_cast<int>(2.0f / kDt), kDt);
  // Compared exactly: the fade must finish on full alpha, not merely close to it.
  EXPECT_EQ(Alpha(*item.originalImage, 0), 1.0f);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_TRUE(item.imageArray[0]->activeSelf());
}

// Adds a staged item with four looks of three parts and two effect templates. Each template leaves
// a child named after its own path, which is how Templates() tells which one a part was given.
class StagedItem : public ScriptedKinds {
 protected:
  StagedItem() {
    for (const char* path : {"Effect/Test/stage_a", "Effect/Test/stage_b"}) {
      // The path is captured by value because the builder runs later, when the loop variable no
      // longer exists.
      testing_support::RegisterEffect(path, [path](GameObject& root) {
        testing_support::AddOneStateAnimator(root, 0.5f);
        root.AddComponent<game::ChangeTexture>();
        GameObject::Create(path, &root.transform());
      });
    }
    item = &GameObject::Create("Tree").AddComponent<game::ItemStageAnim>();
    item->originalImage = &GameObject::Create("seed", &item->transform());
    for (int k = 0; k < 4; ++k) {
      GameObject& look = GameObject::Create("stage_" + std::to_string(k), &item->transform());
      for (int p = 0; p < 3; ++p) {
        GameObject::Create("part", &look.transform()).transform().SetLocalPosition({static_cast<float>(p), 0, 0});
      }
      item->imageArray.emplace_back(&look);
    }
    item->effectObjArray1 = {"Effect/Test/stage_a", "Effect/Test/stage_b"};
    // An offset for one part only; the test of stage zero finds it on the first part's effect.
    item->positionOffset = {{{{0, 0.5f, 0}}}};
  }
  // The template each part of the look got, by the marker child its effect carries.
  std::vector<std::string> Templates(int look) const {
    std::vector<std::string> out;
    // Effects are added to the look beside its parts, so they are picked out by their
    // ChangeTexture component, in child order.
    const engine::Transform& t = item->imageArray[static_cast<std::size_t>(look)]->transform();
    for (int i = 0; i < t.childCount(); ++i) {
      const engine::Transform& child = *t.GetChild(i);
      if (child.gameObject().GetComponent<game::ChangeTexture>() != nullptr) out.push_back(child.GetChild(0)->gameObject().name());
    }
    return out;
  }
  game::ItemStageAnim* item = nullptr;
};

TEST_F(StagedItem, ARecordedStageShowsItsLookWhenTheCastleStarts) {
  // Written before Enter(), which looks the item up by room 2 and item 3. The recorded 1 shows
  // look 2, one further than the number itself.
  game::UserDataManager::Instance().userData().unlockItemInfo = {{2, 3, 1}};
  item->Enter(2, 3);
  EXPECT_TRUE(item->imageArray[2]->activeSelf());
  EXPECT_FALSE(item->imageArray[1]->activeSelf());
  EXPECT_FALSE(item->originalImage->activeSelf());
}

TEST_F(StagedItem, StageZeroGivesTheSecondPartTheSecondTemplateAndReportsWhenTheFirstEnds) {
  Step(1, kDt);
  item->PlayStageEffect(0, 0);
  Step(2, kDt);
  // Stage 0 plays on look 1. With two templates for three parts, the third part starts again at
  // the first template.
  EXPECT_EQ(Templates(1), (std::vector<std::string>{"Effect/Test/stage_a", "Effect/Test/stage_b", "Effect/Test/stage_a"}));
  const engine::Transform& look = item->imageArray[1]->transform();
  // The three parts are children 0 to 2, so child 3 is the first effect.
  EXPECT_FLOAT_EQ(look.GetChild(3)->localPosition().y, 0.5f);  // the first part's offset
  EXPECT_FALSE(look.GetChild(0)->gameObject().activeSelf());
  Step(static_cast<int>(1.0f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 1);
}

TEST_F(StagedItem, AStageTheItemLacksEndsTheStepWithALoggedError) {
  Step(1, kDt);
  // Stage 3 would need a fifth look, and there are four.
  item->PlayStageEffect(3, 0);
  // Reported within the call itself, with no frame in between, so the story does not hang on a
  // stage that cannot play.
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_TRUE(log.Contains("no stage 3"));
}

}  // namespace
