// The item table by ID, its resource names checked, and the registry of started items.
#include "castle/items/ItemManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "castle/items/Item.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "support/EngineFixture.h"

namespace {

using game::ItemManager;

// Loads a small fixture table into an ItemManager and checks both of its sides: the rows, looked
// up by ID with their resource names already checked, and the registry of live items, which fills
// as items start and empties as they are destroyed. The table tests read the rows without a single
// step, so loading happens when the component is added, and the resource root has to be set before
// that. The last test swaps the root and loads the shipped table through a second manager.
class ItemManagerTest : public testing_support::EngineFixture {
 protected:
  ItemManagerTest() {
    engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/story");
    items = &engine::GameObject::Create("ItemManager").AddComponent<ItemManager>();
  }
  // The root is static, so it is put back here to keep later tests from reading these fixtures.
  ~ItemManagerTest() override { engine::Resources::SetRoot({}); }

  ItemManager* items = nullptr;
};

TEST_F(ItemManagerTest, RowsAreFoundByIdAndTheFirstOfTwoWins) {
  EXPECT_EQ(ItemManager::Instance(), items);
  EXPECT_EQ(items->itemConfig.size(), 4u);  // the row with a text ID is left out
  EXPECT_EQ(items->GetItemName(101), "Carpet");
  EXPECT_EQ(items->GetItemConfInfo(103)->Image, "lamp");
  EXPECT_TRUE(items->GetItemConfInfo(101)->IsShake);
  EXPECT_TRUE(log.Contains("item 101 is listed twice"));
  EXPECT_TRUE(log.Contains("row 4 left out"));
  EXPECT_EQ(items->GetItemConfInfo(999), nullptr);
  // An unknown ID gives a null row but an empty name, so callers of GetItemName need no null
  // check.
  EXPECT_EQ(items->GetItemName(999), "");
}

TEST_F(ItemManagerTest, ImageListsKeepEmptyLooksInPlace) {
  // The empty middle entry keeps its slot, so index 2 still means the third look, "c".
  EXPECT_EQ(items->GetItemImageData(101), (std::vector<std::string>{"a", "", "c"}));
  EXPECT_FALSE(items->GetItemImageData(102).has_value());
  EXPECT_EQ(items->GetItemImageNameData(101), (std::vector<std::string>{"n1", "n2"}));
  EXPECT_FALSE(items->GetItemImageNameData(103).has_value());
}

TEST_F(ItemManagerTest, ResourceNamesThatLeaveTheirFoldersAreBlanked) {
  const game::ItemConfigData* floor = items->GetItemConfInfo(102);
  // Only the offending entry between the semicolons is blanked; "red" stays at index 2, where a
  // variant number expects it.
  EXPECT_EQ(floor->Tile, "dusty;;red");
  EXPECT_EQ(floor->Effect, "");
  EXPECT_EQ(items->GetItemConfInfo(103)->IconImage, "ok;");
  // A legal path keeps its offset part after the "|"; the folder check must not reject or cut it.
  EXPECT_EQ(items->GetItemConfInfo(101)->Effect, "Effect/Eff/Castle/eff_build_dust|0*0.5*0)");
  // One line for each blanked name: a tile, an effect and an icon.
  EXPECT_EQ(log.CountContaining("leaves the resources' folders"), 3u);
}

TEST_F(ItemManagerTest, AnItemIsFoundOnlyOnceItHasStarted) {
  auto& item = engine::GameObject::Create("Carpet").AddComponent<game::Item>();
  // The ID has to be set before the step that starts the item, since the item is registered under
  // it then.
  item.itemID = 101;
  EXPECT_EQ(items->GetItemInfo(101), nullptr);
  Step();
  EXPECT_EQ(items->GetItemInfo(101), &item);
  EXPECT_EQ(items->GetItemInfo(102), nullptr);
  engine::Object::DestroyImmediate(&item.gameObject());
  // Destruction takes the item out of the registry, so a lookup cannot hand back a dangling
  // pointer.
  EXPECT_EQ(items->GetItemInfo(101), nullptr);
}

TEST_F(ItemManagerTest, TheShippedTableLoadsCleanly) {
  engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "resources");
  // Drops what the fixture's own manager logged, so the error count covers the shipped table
  // alone.
  log.Clear();
  auto& shipped = engine::GameObject::Create("Shipped").AddComponent<ItemManager>();
  EXPECT_FALSE(shipped.itemConfig.empty());
  // The dictionary holds one entry per ID, so equal sizes mean that no ID is listed twice.
  EXPECT_EQ(shipped.itemDictionary.size(), shipped.itemConfig.size());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

}  // namespace
