// The castle item kinds by name, so the item table can say which kind an item is: each name
// adds that kind's component to an object. Item kinds derive from the item base; piece kinds
// are the pieces of group items; Item_SingleAnim is a plain marker.
//
//   ItemAnim* item = ItemKinds::AddItem("ItemTileChange", go);   // null for other names
#pragma once

#include <string_view>
#include <vector>

#include "castle/items/ItemConfigData.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

class GroupSingleItem;
class ItemAnim;

class ItemKinds {
 public:
  // The kind an item gets when its row names none.
  static constexpr std::string_view kDefaultKind = "ItemSelect";

  // Every name Add knows: the item kinds, then the piece kinds, then the marker.
  static std::vector<std::string_view> Names();
  static std::vector<std::string_view> ItemNames();
  static std::vector<std::string_view> PieceNames();

  // The item kind's component on the object; null (logged) for a name that is not an item kind.
  static ItemAnim* AddItem(std::string_view kind, engine::GameObject& go);
  // A group piece; null (logged) for a name that is not a piece kind.
  static GroupSingleItem* AddPiece(std::string_view kind, engine::GameObject& go);
  // Any kind; null (logged) for an unknown name.
  static engine::Component* Add(std::string_view kind, engine::GameObject& go);

  // The row's own settings on an item: effect template, clearing, shaking, icons.
  static void Configure(ItemAnim& item, const ItemConfigData& row);
};

}  // namespace game
