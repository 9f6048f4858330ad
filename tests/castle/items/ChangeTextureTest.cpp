// The effects that take an item's chosen look before they play, and tell the item when their
// animations have ended.
#include "castle/items/ChangeTexture.h"

#include <gtest/gtest.h>

#include <optional>

#include "castle/items/ItemChangeWallPaper.h"
#include "castle/items/ItemSelect.h"
#include "castle/items/ItemTileChange.h"
#include "castle/items/TileEffectChangeTexture.h"
#include "castle/items/WallPaperEffectChange.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"
#include "support/ItemParts.h"

namespace {

using engine::GameObject;
using engine::SpriteRef;

// Builds a look from its name alone and leaves the second member empty, which is enough for tests
// that compare names.
SpriteRef Look(const std::string& name) { return SpriteRef{name, std::nullopt}; }

// The user data is reset before and after each test, so an item starts with an empty record and
// leaves nothing for the next test.
class LookEffects : public testing_support::EngineFixture {
 protected:
  LookEffects() { game::UserDataManager::Reset(); }
  ~LookEffects() override { game::UserDataManager::Reset(); }

  template <class Kind>
  Kind& MakeItem(int selectImage) {
    Kind& item = GameObject::Create("Item").AddComponent<Kind>();
    Step(1);  // the item reads its (empty) record when it starts
    // The choice is set after the start frame, because reading the record at start could replace a
    // value given earlier.
    item.selectImage = selectImage;
    return item;
  }
};

// Sets up an item whose choice is index 1 of three looks, and an effect with one sprite, one mesh
// and an animation of one second. The sprite and mesh lists of the item run in parallel, so one
// choice picks both "blue" and "blue_tex".
class TextureChange : public LookEffects {
 protected:
  TextureChange() {
    item = &MakeItem<game::ItemSelect>(1);
    item->changeTextureImageArray1 = {Look("red"), Look("blue"), Look("green")};
    item->changeTextureMeshArray1 = {Look("red_tex"), Look("blue_tex"), Look("green_tex")};
    GameObject& go = GameObject::Create("effect");
    testing_support::AddOneStateAnimator(go, 1.0f);
    change = &go.AddComponent<game::ChangeTexture>();
    sprite = &testing_support::AddSprite("old", &go.transform());
    mesh = &GameObject::Create("mesh", &go.transform()).AddComponent<engine::MeshRenderer>();
    change->childrenSprite1 = {sprite};
    change->meshRenderer1 = {mesh};
  }
  // Seconds from now until the item hears of the end; nothing when it never does.
  std::optional<float> UntilReported(float dt, float limit) {
    const float start = engine::Time::time();
    // Steps first and checks afterwards, so a flag left over from an earlier report would count as
    // a new one after a single frame. Clear isAnimFinish before calling this a second time.
    for (float t = 0; t < limit; t += dt) {
      Step(1, dt);
      if (item->isAnimFinish) return engine::Time::time() - start;
    }
    return std::nullopt;
  }

  game::ItemSelect* item = nullptr;
  game::ChangeTexture* change = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  engine::MeshRenderer* mesh = nullptr;
};

TEST_F(TextureChange, TakesTheChosenLookAndReportsOnceShortlyAfterTheAnimationEnds) {
  change->Enter(item->transform(), true);
  EXPECT_EQ(sprite->spriteName(), "blue");
  ASSERT_TRUE(mesh->material().mainTexture().has_value());
  EXPECT_EQ(mesh->material().mainTexture()->name, "blue_tex");
  constexpr float kDt = 0.01f;
  const std::optional<float> reported = UntilReported(kDt, 3.0f);
  ASSERT_TRUE(reported.has_value());
  EXPECT_GE(*reported, 1.0f);
  // The report may come up to time_ after the animation's one second, and two steps of 0.01 s are
  // allowed for frame rounding.
  EXPECT_LE(*reported, 1.0f + change->time_ + 2 * kDt);
  // The flag is cleared by hand and watched for another second. A repeated report would set it
  // again.
  item->isAnimFinish = false;
  EXPECT_FALSE(UntilReported(kDt, 1.0f).has_value());
}

TEST_F(TextureChange, AnItemWithoutAChoiceChangesNothingButStillReportsWhenArmed) {
  // A choice of -1 means none was made. The looks stay as they were, yet the end is still
  // reported, so an item waiting for it is not held up.
  item->selectImage = -1;
  change->Enter(item->transform(), true);
  EXPECT_EQ(sprite->spriteName(), "old");
  EXPECT_FALSE(mesh->material().mainTexture().has_value());
  EXPECT_TRUE(UntilReported(0.05f, 2.0f).has_value());
}

TEST_F(TextureChange, AnUnarmedEffectNeverReports) {
  // The second argument arms the report. The animation lasts 1 s and the watch 2 s, so the end
  // does pass without the item being told.
  change->Enter(item->transform(), false);
  EXPECT_FALSE(UntilReported(0.05f, 2.0f).has_value());
}

TEST_F(TextureChange, AChoiceBeyondTheLookListChangesNothingAndIsLogged) {
  // The list holds three looks, so the valid choices are 0 to 2. Choice 4 must leave the sprite
  // alone and be logged.
  item->selectImage = 4;
  change->Enter(item->transform(), true);
  EXPECT_EQ(sprite->spriteName(), "old");
  EXPECT_TRUE(log.Contains("no look 4"));
}

TEST_F(LookEffects, AWallpaperChoiceTakesTheNextSpriteOfTheFirstListAndTheSameOfTheSecond) {
  auto& item = MakeItem<game::ItemChangeWallPaper>(0);
  item.isFlip = true;
  // The first list has an extra leading entry, "plain", that the second lacks. Choice 0 therefore
  // takes index 1 here, "rose", and index 0 of the second list, "rose_trim", which keeps paper and
  // trim matched.
  item.changeSpriteArray = {{{Look("plain"), Look("rose"), Look("ivy"), Look("stripe")}}};
  item.changeSpriteArray1 = {{{Look("rose_trim"), Look("ivy_trim"), Look("stripe_trim")}}};
  GameObject& go = GameObject::Create("effect");
  auto& effect = go.AddComponent<game::WallPaperEffectChange>();
  engine::SpriteRenderer& first = testing_support::AddSprite("a", &go.transform());
  engine::SpriteRenderer& second = testing_support::AddSprite("b", &go.transform());
  auto& mask = go.AddComponent<engine::SpriteMask>();
  effect.spriteArray = {&first};
  effect.spriteArray2 = {&second};
  effect.mask = &mask;
  effect.Enter(item.transform(), 12, 0);
  EXPECT_EQ(first.spriteName(), "rose");
  EXPECT_EQ(second.spriteName(), "rose_trim");
  EXPECT_EQ(first.sortingOrder(), 12);
  EXPECT_EQ(second.sortingOrder(), 12);
  EXPECT_TRUE(first.flipX());
  EXPECT_EQ(mask.frontSortingOrder(), 12);
  // The mask spans one sorting order, from 11 at the back to 12 at the front, so it covers the
  // order given to the two sprites.
  EXPECT_EQ(mask.backSortingOrder(), 11);
}

TEST_F(LookEffects, ATileEffectEndsItsCellOnceWhenItsAnimationEnds) {
  auto& item = MakeItem<game::ItemTileChange>(1);
  item.isWallPaper = true;
  item.changeSpriteArray = {{{Look("oak"), Look("pine"), Look("ash")}}};
  // One flag stands for each of two cells. The effect is entered for cell 0, so only the first
  // flag may turn true.
  item.animFinishCondition = {false, false};
  GameObject& go = GameObject::Create("effect", &item.transform());
  testing_support::AddOneStateAnimator(go, 0.5f);
  auto& effect = go.AddComponent<game::TileEffectChangeTexture>();
  engine::SpriteRenderer& sprite = testing_support::AddSprite("cell", &go.transform());
  effect.spriteArray = {&sprite};
  effect.Enter(item.transform(), 7, 0);
  // Here the choice is used as the index directly, without the shift of the wallpaper effect: 1
  // gives "pine".
  EXPECT_EQ(sprite.spriteName(), "pine");
  // Sixty steps of 0.05 s make 3 s, far past the animation's 0.5 s, which leaves time for a wrong
  // second report to show.
  Step(60, 0.05f);
  EXPECT_EQ(item.animFinishCondition, (std::vector<bool>{true, false}));
  // The item as a whole is not finished while the second cell's flag is still false.
  EXPECT_FALSE(item.isAnimFinish);
}

}  // namespace
