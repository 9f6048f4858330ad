// The tile item kind: tile swaps keyed on the shown variant, the pulse, and the column sweep
// of its build.
#include "castle/items/ItemTileChange.h"

#include <gtest/gtest.h>

#include <optional>

#include "castle/items/TileEffectChangeTexture.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Grid.h"
#include "engine/render/Tilemap.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"
#include "support/ItemParts.h"
#include "support/RecordingCastleStory.h"

namespace {

using engine::GameObject;
using engine::TileRef;

// Drives the item kind that works by replacing floor tiles. A preview swaps the tiles of the last
// shown variant for the new one and pulses the map's colour; a build sweeps the map column by
// column, places an effect on matching cells, waits until each has ended, then shows the chosen
// tiles and reports once. Much of the testing is about builds that could hang: no tile sets, no
// matching tiles, no grid, or leftovers of a build that was stopped. Timing is measured in small
// fixed steps.
constexpr float kDt = 0.02f;
// Short against the 1.5 seconds the build tests wait, which leaves room for the sweep as well.
constexpr float kEffectLength = 0.5f;

TileRef Tile(const std::string& name) { return TileRef{name, std::nullopt}; }

// A floor with a grid and a tile map, and the item as its child; each test lays its own tiles
// before stepping.
class TileKind : public testing_support::EngineFixture {
 protected:
  TileKind() {
    game::UserDataManager::Reset();
    testing_support::RegisterEffect("Effect/Test/tile", [](GameObject& root) {
      testing_support::AddOneStateAnimator(root, kEffectLength);
      root.AddComponent<game::TileEffectChangeTexture>();
      testing_support::AddSprite("cell", &root.transform());
    });
    GameObject& floor = GameObject::Create("Floor");
    grid = &floor.AddComponent<engine::Grid>();
    map = &floor.AddComponent<engine::Tilemap>();
    item = &GameObject::Create("Item", &floor.transform()).AddComponent<game::ItemTileChange>();
    // Entry 0 is the plain tile and variant k is entry k + 1, so variant 1 shows "blue" and
    // variant 2 "green".
    item->tileChangeArray = {{{Tile("plain"), Tile("red"), Tile("blue"), Tile("green")}}};
    item->effectGameObjectArray = {"Effect/Test/tile"};
    item->grid = grid;
    // No wait between single cells, so the time measured between effects is the wait between
    // columns alone.
    item->singleEffectWaitTime = 0;
    item->lineEffectWaitTime = 0.2f;
  }
  ~TileKind() override { game::UserDataManager::Reset(); }

  std::string At(int x, int y = 0) const {
    auto tile = map->GetTile({x, y, 0});
    return tile ? tile->name : "";
  }
  int Effects() const {
    return static_cast<int>(item->gameObject().GetComponentsInChildren<game::TileEffectChangeTexture>().size());
  }
  // Steps until the number of placed effects grows; the time it took.
  std::optional<float> UntilMoreEffects(float limit) {
    // Compares against the count at the call, so it must be called while the effects already
    // placed are still alive. Gives nothing when none is added within the limit.
    const int before = Effects();
    const float start = engine::Time::time();
    for (float t = 0; t < limit; t += kDt) {
      Step(1, kDt);
      if (Effects() > before) return engine::Time::time() - start;
    }
    return std::nullopt;
  }

  engine::Grid* grid = nullptr;
  engine::Tilemap* map = nullptr;
  game::ItemTileChange* item = nullptr;
  testing_support::RecordingCastleStory story;
};

TEST_F(TileKind, APreviewSwapsFromTheVariantShownBefore) {
  for (int x = 0; x < 2; ++x) map->SetTile({x, 0, 0}, Tile("plain"));
  Step(1, kDt);
  item->SelectShowImage(1, true);
  EXPECT_EQ(At(0), "blue");
  item->SelectShowImage(2, true);
  // The cells hold "blue" by now, so a swap that searched for "plain" again would change nothing.
  EXPECT_EQ(At(0), "green");
  EXPECT_EQ(At(1), "green");
  EXPECT_EQ(item->tempSelectIndex, 2);
  EXPECT_EQ(item->selectImage, -1);  // the choice display sets it on confirm
}

TEST_F(TileKind, ThePreviewPulsesTheTileMapGreyAndShowingStopsIt) {
  map->SetTile({0, 0, 0}, Tile("plain"));
  Step(1, kDt);
  item->SelectShowImage(0, true);
  Step(static_cast<int>(0.6f / kDt), kDt);
  // Half a pulse takes about 0.6 seconds, or 30 steps: the map is at its darkest, 0.8, here and
  // nearly white again after 30 more.
  EXPECT_NEAR(map->color().r, 0.8f, 0.03f);
  Step(static_cast<int>(0.6f / kDt), kDt);
  EXPECT_GT(map->color().r, 0.95f);
  item->ShowImage(0);
  Step(10, kDt);
  // Ten steps later it is exactly white, so the pulse is really gone and not just passing its
  // bright end.
  EXPECT_EQ(map->color(), engine::Color::white());
}

TEST_F(TileKind, TheSweepWaitsOnlyAfterColumnsHoldingTheSetsTiles) {
  // Three columns wide: tiles in the first and the third only.
  map->SetTile({0, 0, 0}, Tile("plain"));
  // Column 1 stays empty on purpose; if it cost a wait too, the gap measured below would be 0.4
  // seconds instead of 0.2.
  map->SetTile({2, 0, 0}, Tile("plain"));
  Step(1, kDt);
  item->PlayEffect(0);
  ASSERT_TRUE(UntilMoreEffects(1.0f).has_value());
  const std::optional<float> third = UntilMoreEffects(1.0f);
  ASSERT_TRUE(third.has_value());
  // Steps are discrete, so the gap may miss the set wait by one and a half of them, 0.03 seconds.
  EXPECT_NEAR(*third, item->lineEffectWaitTime, 1.5f * kDt);
  // Both effects end, the item shows its chosen tiles and reports once.
  Step(static_cast<int>(1.5f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_EQ(At(0), "red");
  EXPECT_EQ(At(2), "red");
  EXPECT_EQ(Effects(), 0);
}

TEST_F(TileKind, WithoutEffectsTheChosenTilesShowRightAfterTheChoice) {
  map->SetTile({0, 0, 0}, Tile("plain"));
  Step(1, kDt);
  item->noEffect = true;
  item->selectImage = 1;
  // Two steps are only 0.04 seconds, so with effects off the three seconds passed here are not
  // waited out.
  item->PlayEffect(3.0f);
  Step(2, kDt);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_EQ(At(0), "blue");
  EXPECT_EQ(Effects(), 0);
}

TEST_F(TileKind, WithoutTileSetsTheBuildStillReportsOnce) {
  item->tileChangeArray.clear();
  item->selectImage = 1;
  item->PlayEffect(0.5f);
  // 40 steps make 0.8 seconds, past the half second passed to PlayEffect.
  Step(40, kDt);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_TRUE(log.Contains("no tile sets"));
}

TEST_F(TileKind, AnExtraEndOfAnEffectChangesNothing) {
  // Each call marks one open entry as ended; with none open it must neither add an entry nor set
  // the finished flag.
  item->animFinishCondition = {true, true};
  item->FinishOneAni();
  EXPECT_EQ(item->animFinishCondition, (std::vector<bool>{true, true}));
  EXPECT_FALSE(item->isAnimFinish);
  item->animFinishCondition = {true, false, false};
  item->FinishOneAni();
  // One of the two open entries is still left, so only the second call may finish the build.
  EXPECT_FALSE(item->isAnimFinish);
  item->FinishOneAni();
  EXPECT_TRUE(item->isAnimFinish);
}

TEST_F(TileKind, ASecondBuildCountsOnlyItsOwnEffects) {
  map->SetTile({0, 0, 0}, Tile("plain"));
  Step(1, kDt);
  // A build stopped half way leaves effects that never ended.
  item->animFinishCondition = {false, false};
  item->PlayEffect(0);
  Step(static_cast<int>(1.5f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 1);
  // One tile means one effect, so a single entry shows that the old list was replaced.
  EXPECT_EQ(item->animFinishCondition, (std::vector<bool>{true}));
}

TEST_F(TileKind, ASetWhoseTilesAreAbsentStillLetsTheBuildEnd) {
  // Matches no tile of the set, so the sweep places nothing and no effect end will ever arrive to
  // close the build.
  map->SetTile({0, 0, 0}, Tile("stone"));
  Step(1, kDt);
  item->isLinkShow = true;
  item->PlayEffect(0);
  Step(static_cast<int>(1.0f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_EQ(Effects(), 0);
}

TEST_F(TileKind, WithoutAGridTheStepEndsAndNothingIsPlaced) {
  map->SetTile({0, 0, 0}, Tile("plain"));
  // Without a grid there is nothing to place effects by, so the build has to skip them and still
  // report.
  item->grid = nullptr;
  Step(1, kDt);
  item->PlayEffect(0);
  Step(10, kDt);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_EQ(Effects(), 0);
}

TEST_F(TileKind, TheRecordedChoiceShowsWhenTheCastleStarts) {
  map->SetTile({0, 0, 0}, Tile("plain"));
  // The record has to be in place before Enter, which looks it up by the first two numbers. The
  // third is the variant: 2 leads to entry 3, "green".
  game::UserDataManager::Instance().userData().unlockItemInfo = {{1, 1, 2}};
  item->Enter(1, 1);
  EXPECT_EQ(At(0), "green");
}

}  // namespace
