// The item table and the live items.
#include "castle/items/ItemManager.h"

#include "castle/items/Item.h"
#include "castle/items/ItemConfigDataList.h"
#include "engine/system/Debug.h"
#include "chapter/ChapterFormat.h"

namespace game {
namespace {

// Loads the item table at Awake and answers lookups by ID, both for table rows and for live items.
// Row getters go through GetItemConfInfo, which logs unknown IDs, and list columns are split by
// Pieces. Live items sign in through AddItemToList and are held by handle, so the manager does not
// keep them alive.
std::optional<std::vector<std::string>> Pieces(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return ChapterFormat::Split(text, ';');
}

}  // namespace

void ItemManager::Awake() {
  // Set before the load, so Instance() works even when the table cannot be read; lookups then find
  // no rows.
  instance = this;
  std::optional<ItemConfigDataList> table = ItemConfigDataList::Load();
  if (!table) return;
  itemConfig = std::move(table->data);
  for (const ItemConfigData& row : itemConfig) {
    // emplace leaves an existing key alone, so the first row wins here while itemConfig keeps
    // both.
    if (!itemDictionary.emplace(row.ID, row).second) {
      engine::Debug::LogError(std::string(ItemConfigDataList::Path) + ": item " +
                              std::to_string(row.ID) + " is listed twice; the first row is used");
    }
  }
}

void ItemManager::AddItemToList(Item& item) { itemList.emplace_back(&item); }

Item* ItemManager::GetItemInfo(int32_t itemID) const {
  for (const engine::Handle<Item>& handle : itemList) {
    // Destroyed items stay in the list as dead handles and are skipped.
    if (Item* item = handle.get(); item != nullptr && item->itemID == itemID) return item;
  }
  return nullptr;
}

const ItemConfigData* ItemManager::GetItemConfInfo(int32_t itemID) const {
  const auto found = itemDictionary.find(itemID);
  if (found == itemDictionary.end()) {
    engine::Debug::LogError("ItemManager: no item " + std::to_string(itemID) + " in the table");
    return nullptr;
  }
  // Points into the map, whose entries do not move when others are added.
  return &found->second;
}

std::string ItemManager::GetItemName(int32_t itemID) const {
  const ItemConfigData* row = GetItemConfInfo(itemID);
  return row != nullptr ? row->Name : "";
}

std::optional<std::vector<std::string>> ItemManager::GetItemImageData(int32_t itemID) const {
  const ItemConfigData* row = GetItemConfInfo(itemID);
  return row != nullptr ? Pieces(row->Image) : std::nullopt;
}

std::optional<std::vector<std::string>> ItemManager::GetItemImageNameData(int32_t itemID) const {
  const ItemConfigData* row = GetItemConfInfo(itemID);
  return row != nullptr ? Pieces(row->ImageName) : std::nullopt;
}

}  // namespace game
