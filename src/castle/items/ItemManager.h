// The castle item table by item ID and the registry of the live items.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "castle/items/ItemConfigData.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

class Item;

class ItemManager : public engine::Component {
 public:
  static ItemManager* Instance() { return instance.get(); }

  // Sets the instance and reads the table.
  void Awake() override;

  // No duplicate test: an item signs in once, at its start.
  void AddItemToList(Item& item);
  // The first live registered item with the ID; null before it has started.
  Item* GetItemInfo(int32_t itemID) const;
  // The row; null (with an error line) for an ID the table lacks.
  const ItemConfigData* GetItemConfInfo(int32_t itemID) const;
  // "" for an ID the table lacks.
  std::string GetItemName(int32_t itemID) const;
  // The ';' pieces, empty ones kept in place; nothing when the text is empty or the ID unknown.
  std::optional<std::vector<std::string>> GetItemImageData(int32_t itemID) const;
  std::optional<std::vector<std::string>> GetItemImageNameData(int32_t itemID) const;

  std::vector<engine::Handle<Item>> itemList;
  std::vector<ItemConfigData> itemConfig;
  std::map<int32_t, ItemConfigData> itemDictionary;

 private:
  static inline engine::Handle<ItemManager> instance;
};

}  // namespace game
