// The shipped castle's items as a player meets them: every item of the layout is placed as the
// kind it names, with the table's behaviour beside it; the group items are built of their
// pieces; builds play their dust or sparkle; a quick tap bounces a built item; the always-shown
// effect stands beside a built fireplace.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle/items/CastleItemPlace.h"
#include "castle/items/GroupSingleItem.h"
#include "castle/items/Item.h"
#include "castle/items/ItemAnim.h"
#include "castle/items/ItemConfigDataList.h"
#include "castle/items/ItemLooks.h"
#include "castle/items/ItemManager.h"
#include "castle/items/Item_Select_Group.h"
#include "castle/items/Item_group.h"
#include "castle/items/ParitcleSystem.h"
#include "castle/scene/BuildEffects.h"
#include "castle/scene/CastleLand.h"
#include "castle/scene/WorldLabel.h"
#include "chapter/ChapterFormat.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/input/MouseHandler.h"
#include "engine/loop/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/system/Resources.h"
#include "support/EngineFixture.h"
#include "support/RecordingCastleStory.h"
#include "support/ScopedDataDir.h"

namespace {

using game::CastleItemPlace;
using game::ItemConfigData;

// Opens the whole castle from its layout and item table and compares what stands in the scene with
// what those two lists say. Open rebuilds the world for a given user record; the tests then find
// items by their ID, drive previews, builds and taps, and watch the drawn sprites and the
// recording story. OutlinesShown and LooksShown reduce an item to what a player would see, and
// Looks gives the sprite names the table promises. A layout that fails to load comes back empty,
// which the first test rules out before it relies on the loop.
std::vector<CastleItemPlace> Layout() { return game::CastleItemPlace::Load().value_or(std::vector<CastleItemPlace>{}); }
std::vector<ItemConfigData> Table() {
  const auto table = game::ItemConfigDataList::Load();
  return table ? table->data : std::vector<ItemConfigData>{};
}

class ShippedCastleItems : public testing_support::EngineFixture {
 protected:
  ~ShippedCastleItems() override { game::UserDataManager::Reset(); }

  // The castle opens for a record past the tutorials that holds these built items (by table
  // ID, with their look); no building step, so a build takes the look set on the item.
  void Open(const std::vector<std::pair<int, int>>& built) {
    // A test may open the castle more than once; the reset clears the objects of the earlier one
    // and starts the clock afresh.
    engine::Runtime::Reset(engine::ClockSource::Virtual);
    game::UserDataManager::Reset();
    game::UserData record;
    record.tutorialProgress = 10;
    // The table ID is split into the record's two keys: 103 with look 1 becomes {1, 3, 1}.
    for (const auto& [id, look] : built) record.unlockItemInfo.push_back({id / 100, id % 100, look});
    game::UserDataManager::Instance().SetUserData(record);
    game::CastleLand::Build();
    // Removed before the first frame runs, so no building step gets started by it.
    engine::Object::DestroyImmediate(engine::GameObject::Find("BuildManager"));
    Step(2);
  }
  // Under its place (or its floor); a cleared item is inactive there.
  static engine::GameObject& ItemObject(int id) {
    const std::string name = "Item_" + std::to_string(id);
    engine::GameObject* go = engine::GameObject::Find(name);
    // A search by name passes over inactive objects, so a cleared item is looked up as a child of
    // its holder, which is still active.
    for (const char* holder : {"Place_", "Floor_"}) {
      if (go != nullptr) break;
      if (engine::GameObject* place = engine::GameObject::Find(holder + std::to_string(id))) {
        if (engine::Transform* t = place->transform().Find(name)) go = &t->gameObject();
      }
    }
    if (go == nullptr) {
      ADD_FAILURE() << "no item " << id;
      return engine::GameObject::Create("none");
    }
    return *go;
  }
  template <class Kind>
  static Kind& ItemAs(int id) {
    Kind* kind = ItemObject(id).GetComponent<Kind>();
    EXPECT_NE(kind, nullptr) << id;
    return *kind;
  }
  // The outlines under the item that are drawn.
  static int OutlinesShown(const engine::GameObject& item) {
    int n = 0;
    for (engine::SpriteRenderer* r : item.GetComponentsInChildren<engine::SpriteRenderer>()) {
      // An outline counts only when its object, all its parents and its renderer are switched on.
      if (r->gameObject().name() == "Outline" && r->gameObject().activeInHierarchy() && r->enabled()) ++n;
    }
    return n;
  }
  // The names of the drawn pictures under the item, other than outlines and effects.
  static std::set<std::string> LooksShown(const engine::GameObject& item) {
    // As a set, the pieces of a group that all show the same look give a single name, so groups
    // and single items can be compared in the same way.
    std::set<std::string> names;
    for (engine::SpriteRenderer* r : item.GetComponentsInChildren<engine::SpriteRenderer>()) {
      if (!r->gameObject().activeInHierarchy() || !r->enabled() || r->gameObject().name() == "Outline") continue;
      if (r->spriteName().find("castle_") != std::string::npos) continue;
      names.insert(r->spriteName());
    }
    return names;
  }
  static std::vector<std::string> Looks(int id) {
    for (const ItemConfigData& row : Table()) {
      // The position in the split list is the look's number. A row without Image falls back to
      // ImageName, and an unknown ID gives an empty list.
      if (row.ID == id) return game::ChapterFormat::Split(row.Image.empty() ? row.ImageName : row.Image, ';');
    }
    return {};
  }
  // Taps go through the mouse interface that the item implements. The reference cast throws if the
  // component does not have it, so a wrong item stops the test.
  static engine::MouseHandler& Handler(engine::Component& c) { return dynamic_cast<engine::MouseHandler&>(c); }

  testing_support::ScopedDataDir data;
  testing_support::RecordingCastleStory story;
};

TEST_F(ShippedCastleItems, EveryItemStandsAsItsKindWithTheTablesBehaviourAndEveryNameItUsesResolves) {
  Open({});
  const std::vector<CastleItemPlace> layout = Layout();
  ASSERT_FALSE(layout.empty());
  const game::ItemManager* registry = game::ItemManager::Instance();
  ASSERT_NE(registry, nullptr);
  for (const CastleItemPlace& place : layout) {
    engine::GameObject& go = ItemObject(place.ID);
    game::ItemAnim* kind = go.GetComponent<game::ItemAnim>();
    ASSERT_NE(kind, nullptr) << place.ID;
    EXPECT_NE(go.GetComponent<game::Item>(), nullptr) << place.ID;
    EXPECT_EQ(registry->GetItemInfo(place.ID), go.GetComponent<game::Item>()) << place.ID << " signed in";
    // The layout's kind, not the default one.
    std::vector<game::GroupSingleItem*> pieces = go.GetComponentsInChildren<game::GroupSingleItem>();
    if (place.Kind == "Item_group" || place.Kind == "Item_Select_Group" || place.Kind == "Item_Select_GroupWIthStage") {
      EXPECT_EQ(static_cast<int>(pieces.size()), place.Pieces) << place.ID;
      for (game::GroupSingleItem* piece : pieces) {
        EXPECT_NE(piece->originalImage.get(), nullptr) << place.ID;
        EXPECT_GE(piece->imageArray.size(), 3u) << place.ID;
      }
    } else {
      // An item of another kind must have no pieces at all, which catches one that was built as a
      // group by mistake.
      EXPECT_TRUE(pieces.empty()) << place.ID;
    }
  }
  // Equal counts, together with the lookup of each ID above, show that nothing beyond the layout
  // has signed in.
  EXPECT_EQ(registry->itemList.size(), layout.size());
  for (const ItemConfigData& row : Table()) {
    const std::string effect = game::ItemLooks::EffectPath(row.Effect);
    if (!row.Effect.empty()) EXPECT_TRUE(engine::Prefabs::Exists(effect)) << row.ID << " " << effect;
    for (const std::string* field : {&row.Image, &row.IconImage}) {
      for (const std::string& name : game::ChapterFormat::Split(*field, ';')) {
        // A sprite that cannot be found is replaced by a placeholder, so a wrong name shows up
        // here and not as a null. Blank parts of the list name nothing and are passed over.
        if (!name.empty()) EXPECT_FALSE(game::WorldLabel::IsPlaceholder(engine::Resources::LoadSprite(name))) << name;
      }
    }
    for (const std::string& name : game::ChapterFormat::Split(row.Tile, ';')) {
      if (!name.empty()) EXPECT_FALSE(game::WorldLabel::IsPlaceholder(engine::Resources::LoadSprite(name))) << name;
    }
  }
  EXPECT_FALSE(log.Contains("has no template yet"));
  EXPECT_FALSE(log.Contains("is not an item kind"));
  EXPECT_FALSE(log.Contains("is not a piece kind"));
}

TEST_F(ShippedCastleItems, WithEveryItemBuiltNoneShowsItsOutlineAndEachShowsItsLook) {
  std::vector<std::pair<int, int>> built;
  // A staged item's record is its stage: stage 1 shows the third look, as look 2 does for the others.
  for (const CastleItemPlace& place : Layout()) built.emplace_back(place.ID, place.Kind == "ItemStageAnim" ? 1 : 2);
  Open(built);
  for (const CastleItemPlace& place : Layout()) {
    engine::GameObject& go = ItemObject(place.ID);
    EXPECT_EQ(OutlinesShown(go), 0) << place.ID;
    const std::vector<std::string> looks = Looks(place.ID);
    // The carpet's look is its floor, the wallpaper's its strips, the cleared cobwebs none.
    if (place.Kind == "ItemTileChange" || place.Kind == "ItemChangeWallPaper" || looks.size() < 3) continue;
    if (go.GetComponent<game::ItemAnim>()->clearFlag) continue;
    // Exactly one name is expected: a second look left switched on, or the plain picture still
    // showing, would fail as well.
    EXPECT_EQ(LooksShown(go), std::set<std::string>{looks[2]}) << place.ID;
  }
}

TEST_F(ShippedCastleItems, TheFireplacesPiecesShowTheChosenLookInThePreviewAndAfterTheBuild) {
  Open({});
  auto& fireplace = ItemAs<game::Item_Select_Group>(103);
  const std::vector<std::string> looks = Looks(103);
  ASSERT_EQ(looks.size(), 3u);
  ASSERT_EQ(fireplace.groupItems.size(), 2u);
  EXPECT_EQ(OutlinesShown(fireplace.gameObject()), 2) << "one outline a piece until it is built";
  EXPECT_TRUE(LooksShown(fireplace.gameObject()).empty());

  fireplace.SelectShowImage(1, false);
  EXPECT_EQ(LooksShown(fireplace.gameObject()), std::set<std::string>{looks[1]}) << "the preview";
  EXPECT_EQ(OutlinesShown(fireplace.gameObject()), 0);

  // The choice confirmed is the last one previewed.
  fireplace.SelectShowImage(2, true);
  // The build takes the confirmed look 2. Look 1 from the first preview must not come back.
  fireplace.PlayEffect(0);
  // Each piece shows its sparkle while it builds.
  bool sparkled = false;
  ASSERT_TRUE(StepUntil([&] {
    // The sparkle is only on during part of the build, so one sighting in any frame is remembered.
    // Looking after the report could miss it.
    for (const auto& piece : fireplace.groupItems) sparkled = sparkled || (piece->effect && piece->effect->activeSelf());
    return story.itemReports > 0;
  }, 1200));
  EXPECT_TRUE(sparkled);
  // The report can come before the last piece has put its sparkle away, so some frames are left
  // for it to settle.
  Step(120);
  EXPECT_EQ(LooksShown(fireplace.gameObject()), std::set<std::string>{looks[2]});
  EXPECT_EQ(OutlinesShown(fireplace.gameObject()), 0);
  for (const auto& piece : fireplace.groupItems) EXPECT_FALSE(piece->effect->activeSelf()) << "the sparkle is put away";
}

TEST_F(ShippedCastleItems, TheFlowerbedsPiecesSettleInDustThatCarriesTheirLook) {
  Open({});
  auto& beds = ItemAs<game::Item_Select_Group>(202);
  const std::vector<std::string> looks = Looks(202);
  beds.SelectShowImage(1, true);
  beds.PlayEffect(0);
  // Each piece's dust shows its part of the chosen look while it settles.
  std::size_t most = 0;
  std::set<std::string> carried;
  ASSERT_TRUE(StepUntil([&] {
    // Dust clouds are counted anew in each frame and the highest count is kept. Three at the same
    // moment means that the pieces overlap while they settle.
    std::size_t now = 0;
    for (engine::Transform* t : beds.gameObject().GetComponentsInChildren<engine::Transform>()) {
      if (t->gameObject().name() != "PieceDust(Clone)") continue;
      ++now;
      // The dust carries a copy of the piece's picture in a child of its own. Its names are
      // gathered over all frames, so a wrong look in even one frame would show.
      if (const engine::Transform* look = t->Find("Look")) {
        carried.insert(look->gameObject().GetComponent<engine::SpriteRenderer>()->spriteName());
      }
    }
    most = std::max(most, now);
    return story.itemReports > 0;
  }, 1200));
  Step(60);
  EXPECT_EQ(most, 3u) << "one for each piece";
  EXPECT_EQ(carried, std::set<std::string>{looks[1]});
  EXPECT_EQ(LooksShown(beds.gameObject()), std::set<std::string>{looks[1]});
  EXPECT_EQ(OutlinesShown(beds.gameObject()), 0);
}

TEST_F(ShippedCastleItems, AnItemsBuildPlaysItsDustAndEndsWhenTheDustHasSettled) {
  Open({});
  auto& gate = ItemAs<game::ItemAnim>(203);
  // No building step exists here to choose a look, so it is set directly on the item before the
  // build.
  gate.selectImage = 0;
  const float start = engine::Time::time();
  gate.PlayEffect(0);
  bool dusty = false;
  ASSERT_TRUE(StepUntil([&] {
    dusty = dusty || !gate.gameObject().GetComponentsInChildren<game::ParitcleSystem>().empty();
    return story.itemReports > 0;
  }, 600));
  EXPECT_TRUE(dusty);
  const float took = engine::Time::time() - start;
  // Ending earlier than kDustTime would cut the dust short. The half second above it bounds the
  // delay, so an end forced by some longer wait would fail.
  EXPECT_GE(took, game::BuildEffects::kDustTime);
  EXPECT_LT(took, game::BuildEffects::kDustTime + 0.5f);
  EXPECT_FALSE(log.Contains("never ended"));
  EXPECT_FALSE(log.Contains("no placed build effect"));
  EXPECT_EQ(OutlinesShown(gate.gameObject()), 0);
}

TEST_F(ShippedCastleItems, AQuickTapBouncesABuiltItemAndAHoldDoesNot) {
  Open({{102, 0}});
  auto& chandelier = ItemAs<game::Item>(102);
  ASSERT_TRUE(chandelier.configData.IsShake);
  const engine::Vector3 rest = chandelier.transform().localScale();
  // One percent above the resting height counts as a bounce, enough to ignore rounding.
  auto squeezed = [&] { return chandelier.transform().localScale().y > rest.y * 1.01f; };

  Handler(chandelier).OnMouseDown();
  // Six frames between press and release count as a tap; the fifty further down are long enough to
  // be a hold.
  Step(6);
  Handler(chandelier).OnMouseUp();
  EXPECT_TRUE(StepUntil(squeezed, 12)) << "a tap";
  Step(40);
  // The bounce has to return to the starting scale, or repeated taps would slowly deform the item.
  EXPECT_FLOAT_EQ(chandelier.transform().localScale().y, rest.y);

  Handler(chandelier).OnMouseDown();
  Step(50);
  Handler(chandelier).OnMouseUp();
  EXPECT_FALSE(StepUntil(squeezed, 30)) << "a hold";
}

TEST_F(ShippedCastleItems, TheBuiltFireplaceHasItsEffectBesideItOnArrivalAndAnUnbuiltOneNone) {
  Open({});
  EXPECT_EQ(engine::GameObject::Find("Place_103")->transform().Find("BuildSparkle(Clone)"), nullptr);
  // The second opening replaces the first castle, so the effect found next comes from the built
  // record.
  Open({{103, 1}});
  const engine::Transform* sparkle = engine::GameObject::Find("Place_103")->transform().Find("BuildSparkle(Clone)");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_TRUE(sparkle->gameObject().activeInHierarchy());
  // The effect hangs under the item's place, not under the item, and stands 0.16 units above the
  // place's origin.
  EXPECT_NEAR(sparkle->localPosition().y, 0.16f, 1e-5f);
  // Not a row that asks for it.
  EXPECT_EQ(engine::GameObject::Find("Place_203")->transform().Find("BuildDust(Clone)"), nullptr);
}

}  // namespace
