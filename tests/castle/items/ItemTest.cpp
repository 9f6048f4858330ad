// The table-driven castle item: its recorded look (always-shown effect, clearing), tile swaps
// and the bounce of a tap.
#include "castle/items/Item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "castle/items/ItemManager.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/MouseHandler.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/system/Resources.h"
#include "engine/render/Tilemap.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"
#include "support/ItemParts.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::Item;

// Runs items whose look comes from a table row, using a fixture table and a parent object placed
// away from the origin. An item is made with an ID and a recorded variant, where -1 stands for not
// built yet, and the next step starts it: it reads its row, signs in with the manager and shows
// its recorded state. From there the tests swap tiles, or press and release the item and sample
// its height step by step. The last tap test goes through the real pointer path with a camera, a
// collider and a dialog on top.
constexpr float kDt = 0.05f;

// Sets up the table, the glow effect and the room; derived fixtures add a started tile item or a
// started item that bounces.
class TableItem : public testing_support::EngineFixture {
 protected:
  TableItem() {
    // Has to come before the manager is added, which loads its table from this root.
    engine::Resources::SetRoot(std::string(GM_SOURCE_DIR) + "/tests/fixtures/items");
    GameObject::Create("ItemManager").AddComponent<game::ItemManager>();
    testing_support::RegisterEffect("Effect/Test/glow", nullptr);
    room = &GameObject::Create("Room").transform();
    // Away from the origin, so that a world position taken for a local one gives a wrong number
    // instead of passing by chance.
    room->SetPosition({10, 20, 0});
  }
  ~TableItem() override { engine::Resources::SetRoot({}); }

  // Only builds the item; the caller steps afterwards, so tiles or other parts can still be added
  // before it starts. With tiles set, the item draws through a Tilemap instead of a sprite.
  Item& Make(int id, int selectImage, bool tiles = false) {
    GameObject& go = GameObject::Create("Item_" + std::to_string(id), &room->transform());
    if (tiles) {
      go.AddComponent<engine::Tilemap>();
    } else {
      go.AddComponent<engine::SpriteRenderer>();
    }
    Item& item = go.AddComponent<Item>();
    item.itemID = id;
    item.selectImage = selectImage;
    return item;
  }
  // The glow placed beside the item, if any.
  GameObject* Glow() const {
    for (int i = 0; i < room->childCount(); ++i) {
      GameObject& child = room->GetChild(i)->gameObject();
      // The effect is a sibling of the item, not its child, so the room's children are searched by
      // name prefix.
      if (child.name().starts_with("effect")) return &child;
    }
    return nullptr;
  }

  engine::Transform* room = nullptr;
};

// A table row and the glow expected from it; the position is not read when nothing should be
// placed.
struct EffectCase {
  int id;
  bool placed;
  Vector3 at;
};

// Takes its rows from the list below the test, one run per case.
class AlwaysShownEffect : public TableItem, public testing::WithParamInterface<EffectCase> {};

TEST_P(AlwaysShownEffect, SitsUnderTheParentAtTheTableOffset) {
  const EffectCase c = GetParam();
  Make(c.id, 0);
  Step(1, kDt);
  GameObject* glow = Glow();
  // Compares presence with expectation both ways, so a missing glow and an unwanted one both fail,
  // and the code below never sees null.
  ASSERT_EQ(glow != nullptr, c.placed);
  if (!c.placed) return;
  const Vector3 at = glow->transform().localPosition();
  EXPECT_FLOAT_EQ(at.x, c.at.x);
  EXPECT_FLOAT_EQ(at.y, c.at.y);
  EXPECT_FLOAT_EQ(at.z, c.at.z);
}

// The part after "|" is split at the asterisks: "1.5*-2*0)" gives x = 1.5, y = -2, z = 0. An
// absent or garbled offset falls back to zero and keeps the effect; only a bad path drops it.
INSTANTIATE_TEST_SUITE_P(Item, AlwaysShownEffect,
                         testing::Values(EffectCase{901, true, {1.5f, -2, 0}},  // "path|1.5*-2*0)"
                                         EffectCase{902, true, {0, 0, 0}},      // no "|"
                                         EffectCase{905, false, {}},            // a path out of the resources
                                         EffectCase{907, true, {0, 0, 0}}));    // a garbled offset

TEST_F(TableItem, NoEffectBeforeTheItemIsBuilt) {
  // Variant -1 means that nothing is built, so the row's effect must not show even though the row
  // names one.
  Make(901, -1);
  Step(1, kDt);
  EXPECT_EQ(Glow(), nullptr);
}

TEST_F(TableItem, AnEffectPathOutsideTheResourcesIsRefusedWithALogLine) {
  Make(905, 0);
  Step(1, kDt);
  EXPECT_EQ(Glow(), nullptr);
  EXPECT_TRUE(log.Contains("\"../../glow\""));
}

TEST_F(TableItem, ABuiltItemWithTheCleanFlagIsCleared) {
  // Both items share row 906 and differ only in the recorded variant, so the clean flag alone
  // cannot clear an item.
  Item& built = Make(906, 0);
  Item& unbuilt = Make(906, -1);
  Step(1, kDt);
  EXPECT_FALSE(built.gameObject().activeSelf());
  EXPECT_TRUE(unbuilt.gameObject().activeSelf());
}

TEST_F(TableItem, StartingReadsTheRowAndSignsIn) {
  Item& item = Make(901, -1);
  Step(1, kDt);
  EXPECT_EQ(item.configData.ID, 901);
  ASSERT_TRUE(item.imageArray[2].has_value());
  // Names count from one and indexes from zero, so index 2 holds "lamp_3".
  EXPECT_EQ(item.imageArray[2]->name, "lamp_3");
  EXPECT_EQ(game::ItemManager::Instance()->GetItemInfo(901), &item);
}

// Starts an item over three plain floor tiles; the tiles are laid before the step so that they are
// there when it starts.
class TileItem : public TableItem {
 protected:
  TileItem() {
    item = &Make(903, -1, true);
    map = item->gameObject().GetComponent<engine::Tilemap>();
    for (int x = 0; x < 3; ++x) map->SetTile({x, 0, 0}, engine::TileRef{"floor_plain", std::nullopt});
    Step(1, kDt);
  }
  std::string At(int x) const {
    auto tile = map->GetTile({x, 0, 0});
    // An empty cell reads as an empty name, so tests can compare without checking for null.
    return tile ? tile->name : "";
  }
  Item* item = nullptr;
  engine::Tilemap* map = nullptr;
};

TEST_F(TileItem, ASecondSwapReplacesTheFirstSwapsTilesAndLeavesPlainOnes) {
  item->Showtile(0);
  EXPECT_EQ(At(0), "floor_red");
  EXPECT_EQ(At(2), "floor_red");
  // Puts a plain tile back after the first swap. The next swap looks for the tile shown last,
  // "floor_red", so this cell has to stay as it is.
  map->SetTile({2, 0, 0}, engine::TileRef{"floor_plain", std::nullopt});
  item->Showtile(2);
  EXPECT_EQ(At(0), "floor_green");
  EXPECT_EQ(At(1), "floor_green");
  EXPECT_EQ(At(2), "floor_plain");
  // Remembers the variant now on the floor, which the next swap will look for.
  EXPECT_EQ(item->tempSelectIndex, 2);
}

TEST_F(TileItem, AVariantTheRowLacksChangesNoTileAndIsLogged) {
  item->Showtile(5);
  EXPECT_EQ(At(0), "floor_plain");
  // Must stay at -1: the floor is still plain, and a changed index would make the next swap look
  // for tiles that are not there.
  EXPECT_EQ(item->tempSelectIndex, -1);
  // The message counts from one, so index 5 is reported as tile 6.
  EXPECT_TRUE(log.Contains("no tile 6"));
}

// Starts an item that bounces when tapped and offers direct press and release calls plus a way to
// find its highest points.
class ShakingItem : public TableItem {
 protected:
  ShakingItem() {
    item = &Make(904, -1);
    Step(1, kDt);
    // Taken after the starting step and used as the base for telling a bounce from rest.
    restY = item->transform().position().y;
  }
  // The times at which the item's height peaks over the next seconds.
  std::vector<float> Peaks(float seconds) {
    std::vector<float> heights;
    for (float t = 0; t < seconds; t += kDt) {
      Step(1, kDt);
      heights.push_back(item->transform().position().y);
    }
    std::vector<float> peaks;
    for (std::size_t i = 1; i + 1 < heights.size(); ++i) {
      // A strict rise before and no rise after counts a flat top once. The margin of 0.05 above
      // rest leaves out tiny movements that are no bounce.
      if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1] && heights[i] > restY + 0.05f) {
        // Sample i is taken after i + 1 steps, so i = 3 stands for 0.2 seconds.
        peaks.push_back(static_cast<float>(i + 1) * kDt);
      }
    }
    return peaks;
  }
  // Calls the handler directly through its base class, with no pointer, camera or collider
  // involved.
  void Press() { static_cast<engine::MouseHandler&>(*item).OnMouseDown(); }
  void Release() { static_cast<engine::MouseHandler&>(*item).OnMouseUp(); }

  Item* item = nullptr;
  float restY = 0;
};

TEST_F(ShakingItem, AQuickTapBouncesOnceAndComesBackToRest) {
  Press();
  Release();
  const std::vector<float> peaks = Peaks(1.0f);
  ASSERT_EQ(peaks.size(), 1u);
  // Heights are read only once every 0.05 seconds, so the peak is allowed to be two steps off.
  EXPECT_NEAR(peaks[0], Item::kBounceTime, 2 * kDt);
  // Both height and scale have to return, or repeated taps would slowly move or deform the item.
  EXPECT_NEAR(item->transform().position().y, restY, 1e-4f);
  EXPECT_NEAR(item->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(ShakingItem, AReleaseAfterTheArrowShowedDoesNotBounce) {
  // DealPress is called without the mouse-down handler, so the starting position is filled in here
  // first.
  item->mouseStartPosition = engine::Input::mousePosition();
  item->DealPress();
  // Eight steps of holding, long enough for the press to count as a long one and not as a tap.
  Step(static_cast<int>(0.4f / kDt), kDt);
  Release();
  EXPECT_TRUE(Peaks(1.0f).empty());
}

// A tap as the player makes it, through the pointer: on the item it bounces it; on a dialog
// lying over the item (the OK of a pop-up, say) it reaches nothing behind.
TEST_F(ShakingItem, ATapOnADialogOverTheItemDoesNotReachIt) {
  auto& eye = GameObject::Create("Main Camera");
  eye.SetTag("MainCamera");
  // Ten units in front of the item and centred on it, so the middle of the screen points at the
  // item.
  eye.transform().SetPosition(item->transform().position() + Vector3{0, 0, -10});
  eye.AddComponent<engine::Camera>().SetOrthographic(true);
  // Gives the pointer something to hit; without a collider the second tap would find nothing.
  item->gameObject().AddComponent<engine::BoxCollider2D>().SetSize({4, 4});
  GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  auto& dialog = GameObject::Create<engine::RectTransform>("Dialog");
  dialog.AddComponent<engine::Canvas>();
  dialog.AddComponent<engine::GraphicRaycaster>();
  auto& panel = GameObject::Create<engine::RectTransform>("Panel", &dialog.transform());
  // Anchors at opposite corners with no extra size stretch the panel over the whole dialog, so it
  // covers the middle of the screen.
  static_cast<engine::RectTransform&>(panel.transform()).SetAnchors({0, 0}, {1, 1});
  static_cast<engine::RectTransform&>(panel.transform()).SetSizeDelta({0, 0});
  // The graphic is what the raycaster hits; a bare panel would let the tap through.
  panel.AddComponent<engine::Image>();
  const engine::Vector2 middle{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
  const auto tap = [&] {
    engine::Input::InjectPointer(middle, engine::PointerState::Down);
    Step(1, kDt);
    // The release is only queued here and takes effect in the first step of the Peaks call that
    // follows.
    engine::Input::InjectPointer(middle, engine::PointerState::Up);
  };
  tap();
  EXPECT_TRUE(Peaks(1.0f).empty()) << "the tap was the dialog's";

  dialog.SetActive(false);
  tap();
  // Serves as the control: the same tap does reach the item, so the silence before was due to the
  // dialog and not to a faulty setup.
  EXPECT_EQ(Peaks(1.0f).size(), 1u) << "with the dialog gone the tap is the item's";
}

TEST_F(TableItem, ATileNameOutsideTheResourcesChangesNothing) {
  Item& item = Make(908, -1, true);
  auto* map = item.gameObject().GetComponent<engine::Tilemap>();
  map->SetTile({0, 0, 0}, engine::TileRef{"floor_plain", std::nullopt});
  Step(1, kDt);
  item.Showtile(0);
  EXPECT_EQ(map->GetTile({0, 0, 0})->name, "floor_plain");
  // A refused tile leaves both the floor and the remembered variant alone, so a later swap still
  // starts from the plain tiles.
  EXPECT_EQ(item.tempSelectIndex, -1);
  EXPECT_TRUE(log.Contains("../../../outside"));
}

}  // namespace
