// The wallpaper item kind: strips take their sprite of the look, and the build places an
// effect on every sprite of every strip in turn.
#include "castle/items/ItemChangeWallPaper.h"

#include <gtest/gtest.h>

#include "castle/items/WallPaperEffectChange.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"
#include "support/ItemParts.h"
#include "support/RecordingCastleStory.h"

namespace {

using engine::GameObject;
using engine::SpriteRef;

// Fine enough to look several times inside one 0.5 s strip effect.
constexpr float kDt = 0.05f;

SpriteRef Look(const std::string& name) { return SpriteRef{name, std::nullopt}; }

// Builds a wall of two strips, each with a row of four sprites: the plain one, then three looks.
// Look k is therefore entry k + 1, and -1 falls on the plain sprite. Progress of a build is seen
// by counting live effects and reading strip sprites.
class WallpaperKind : public testing_support::EngineFixture {
 protected:
  WallpaperKind() {
    game::UserDataManager::Reset();
    testing_support::RegisterEffect("Effect/Test/strip", [](GameObject& root) {
      // Each effect lasts 0.5 s and carries the component that Effects() counts.
      testing_support::AddOneStateAnimator(root, 0.5f);
      root.AddComponent<game::WallPaperEffectChange>();
    });
    item = &GameObject::Create("Wall").AddComponent<game::ItemChangeWallPaper>();
    for (int c = 0; c < 2; ++c) {
      GameObject& strip = GameObject::Create("strip_" + std::to_string(c), &item->transform());
      strip.AddComponent<engine::SpriteRenderer>();
      const std::string n = std::to_string(c);
      item->changeSpriteArray.push_back({{Look("plain" + n), Look("rose" + n), Look("ivy" + n), Look("dots" + n)}});
      item->effectArray.push_back("Effect/Test/strip");
      item->positionOffsetArray.push_back({0, 0.5f, 0});
    }
    // One frame for the item to start before a test uses it.
    Step(1, kDt);
  }
  ~WallpaperKind() override { game::UserDataManager::Reset(); }

  std::string StripSprite(int c) const {
    // Finds a strip by child index, which holds because the strips are the item's first children.
    return item->transform().GetChild(c)->gameObject().GetComponent<engine::SpriteRenderer>()->spriteName();
  }
  int Effects() const {
    return static_cast<int>(item->gameObject().GetComponentsInChildren<game::WallPaperEffectChange>().size());
  }

  game::ItemChangeWallPaper* item = nullptr;
  testing_support::RecordingCastleStory story;
};

TEST_F(WallpaperKind, APreviewGivesEveryStripItsSpriteOfTheLookAndPulsesIt) {
  item->SelectShowImage(1, true);
  // Look 1 is the third sprite of the row, after plain and rose.
  EXPECT_EQ(StripSprite(0), "ivy0");
  EXPECT_EQ(StripSprite(1), "ivy1");
  EXPECT_EQ(item->selectImage, 1);
  EXPECT_EQ(item->selectShowTweener.size(), 2u);
  item->ShowImage(-1);
  EXPECT_EQ(StripSprite(0), "plain0");
  EXPECT_TRUE(item->selectShowTweener.empty());
  // Taken after the pulse was stopped; a tween still running would change it within the next three
  // frames.
  const engine::Color before = item->transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>()->color();
  Step(3, kDt);
  EXPECT_EQ(item->transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>()->color(), before);
}

TEST_F(WallpaperKind, LinkedStripsStartTheirEffectsOnlyAfterTheStripBeforeHasEnded) {
  item->isLinkShow = true;
  item->selectImage = 2;
  item->PlayEffect(0);
  Step(2, kDt);
  EXPECT_EQ(Effects(), 1);
  // The new sprite does not come with the start of the effect; the strip is still plain at 0.1 s.
  EXPECT_EQ(StripSprite(0), "plain0");
  Step(static_cast<int>(0.3f / kDt), kDt);
  EXPECT_EQ(Effects(), 1);  // the first strip's effect is still playing
  // About 0.8 s: the first strip's 0.5 s are over and the second is playing, so the build must not
  // have reported yet.
  Step(static_cast<int>(0.4f / kDt), kDt);
  EXPECT_EQ(Effects(), 2);
  EXPECT_EQ(story.itemReports, 0);
  Step(static_cast<int>(1.0f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_EQ(Effects(), 0);
  EXPECT_EQ(StripSprite(1), "dots1");
}

TEST_F(WallpaperKind, UnlinkedStripsDoNotWaitForEachOther) {
  item->selectImage = 0;
  item->PlayEffect(0);
  Step(static_cast<int>(0.25f / kDt), kDt);  // the first strip's effect plays for 0.5 s
  // Both are alive at a quarter of a second, which linked strips could not show.
  EXPECT_EQ(Effects(), 2);
  Step(static_cast<int>(1.0f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 1);
}

TEST_F(WallpaperKind, EffectsThatCannotReportStillLetTheBuildEnd) {
  // No effect is registered under this path, so no end will ever be announced. Even linked strips
  // must then move on, take their new sprite and report within four frames.
  item->effectArray = {"Effect/Test/missing", "Effect/Test/missing"};
  item->isLinkShow = true;
  item->selectImage = 0;
  item->PlayEffect(0);
  Step(4, kDt);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_EQ(StripSprite(0), "rose0");
}

TEST_F(WallpaperKind, ASecondBuildStartsWithNoEffectsOfTheFirst) {
  item->selectImage = 0;
  item->PlayEffect(0);
  Step(static_cast<int>(1.5f / kDt), kDt);
  ASSERT_EQ(story.itemReports, 1);
  item->PlayEffect(0);
  Step(static_cast<int>(0.25f / kDt), kDt);
  // Two, not four: the lists of the first build were emptied. Conditions left over from it would
  // mix with those of the second.
  EXPECT_EQ(item->animFinishCondition.size(), 2u);
  EXPECT_EQ(item->creatEffectArray.size(), 2u);
}

}  // namespace
