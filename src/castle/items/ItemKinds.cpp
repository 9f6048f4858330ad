// The item kinds by name.
#include "castle/items/ItemKinds.h"

#include <functional>
#include <string>
#include <utility>

#include "castle/items/GroupSIngleAnim.h"
#include "castle/items/GroupSingleDoTweenItem.h"
#include "castle/items/GroupSingleItem.h"
#include "castle/items/GroupSingleSelectAnimation.h"
#include "castle/items/ItemAnim.h"
#include "castle/items/ItemChangeWallPaper.h"
#include "castle/items/ItemDesignAnim.h"
#include "castle/items/ItemFadeIn.h"
#include "castle/items/ItemFadeOut.h"
#include "castle/items/ItemFixedSelected.h"
#include "castle/items/ItemLooks.h"
#include "castle/items/ItemSelect.h"
#include "castle/items/ItemSelectSingleAnim.h"
#include "castle/items/ItemSelectWithDiffEffect.h"
#include "castle/items/ItemSingleAnim.h"
#include "castle/items/ItemStageAnim.h"
#include "castle/items/ItemTileChange.h"
#include "castle/items/Item_Select_Group.h"
#include "castle/items/Item_Select_GroupWIthStage.h"
#include "castle/items/Item_SingleAnim.h"
#include "castle/items/Item_group.h"
#include "castle/items/Item_Single_Diff_Effect.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "chapter/ChapterFormat.h"

namespace game {

namespace {

// Turns kind names from data into components on an object. Two tables pair each name with a
// function that adds the component, one for items and one for group pieces, and Find searches them
// for AddItem, AddPiece and Add. The marker kind stands outside both tables. Configure is a
// separate step that copies a table row's settings onto an item already made.
template <class T>
using Maker = std::pair<std::string_view, T* (*)(engine::GameObject&)>;

// Each instantiation is a plain function returning the base pointer, which lets different
// component types share one table.
template <class Base, class Kind>
Base* Make(engine::GameObject& go) {
  return &go.AddComponent<Kind>();
}

// Built on the first call and kept for the program's life. Names are matched exactly, letter case
// included, so "Item_Select_GroupWIthStage" has to be written that way in the data.
const std::vector<Maker<ItemAnim>>& ItemMakers() {
  static const std::vector<Maker<ItemAnim>> makers{
      {"ItemSelect", &Make<ItemAnim, ItemSelect>},
      {"ItemFixedSelected", &Make<ItemAnim, ItemFixedSelected>},
      {"ItemSelectSingleAnim", &Make<ItemAnim, ItemSelectSingleAnim>},
      {"ItemSelectWithDiffEffect", &Make<ItemAnim, ItemSelectWithDiffEffect>},
      {"ItemChangeWallPaper", &Make<ItemAnim, ItemChangeWallPaper>},
      {"ItemTileChange", &Make<ItemAnim, ItemTileChange>},
      {"Item_Select_Group", &Make<ItemAnim, Item_Select_Group>},
      {"Item_Select_GroupWIthStage", &Make<ItemAnim, Item_Select_GroupWIthStage>},
      {"Item_group", &Make<ItemAnim, Item_group>},
      {"ItemDesignAnim", &Make<ItemAnim, ItemDesignAnim>},
      {"ItemFadeIn", &Make<ItemAnim, ItemFadeIn>},
      {"ItemFadeOut", &Make<ItemAnim, ItemFadeOut>},
      {"ItemSingleAnim", &Make<ItemAnim, ItemSingleAnim>},
      {"ItemStageAnim", &Make<ItemAnim, ItemStageAnim>},
  };
  return makers;
}

// Kept apart from the item table so that AddItem cannot put a piece on an object, nor AddPiece an
// item.
const std::vector<Maker<GroupSingleItem>>& PieceMakers() {
  static const std::vector<Maker<GroupSingleItem>> makers{
      {"Item_Single_Diff_Effect", &Make<GroupSingleItem, Item_Single_Diff_Effect>},
      {"GroupSingleItem", &Make<GroupSingleItem, GroupSingleItem>},
      {"GroupSIngleAnim", &Make<GroupSingleItem, GroupSIngleAnim>},
      {"GroupSingleDoTweenItem", &Make<GroupSingleItem, GroupSingleDoTweenItem>},
      {"GroupSingleSelectAnimation", &Make<GroupSingleItem, GroupSingleSelectAnimation>},
  };
  return makers;
}

// In neither table, so AddItem and AddPiece refuse it, while Names and Add handle it by hand. The
// item kind "ItemSingleAnim" differs from it only by the underscore.
constexpr std::string_view kMarker = "Item_SingleAnim";

// A linear search where the first match wins. The object is left untouched when no name matches.
template <class T>
T* Find(const std::vector<Maker<T>>& makers, std::string_view kind, engine::GameObject& go) {
  for (const auto& [name, make] : makers) {
    if (name == kind) return make(go);
  }
  return nullptr;
}

LookList Sprites(const std::string& names) {
  LookList out;
  // Empty text gives an empty list, not a list holding one empty look.
  if (names.empty()) return out;
  for (const std::string& name : ChapterFormat::Split(names, ';')) {
    if (name.empty()) {
      // An empty piece keeps its place so that later looks keep their variant index: "a;;b" gives
      // three entries, with b still at index 2.
      out.emplace_back();
    } else {
      out.push_back(engine::Resources::LoadSprite(name));
    }
  }
  return out;
}

}  // namespace

// The names come in table order. The views point at string literals, so they stay valid after the
// returned vector is gone.
std::vector<std::string_view> ItemKinds::ItemNames() {
  std::vector<std::string_view> out;
  for (const auto& maker : ItemMakers()) out.push_back(maker.first);
  return out;
}

std::vector<std::string_view> ItemKinds::PieceNames() {
  std::vector<std::string_view> out;
  for (const auto& maker : PieceMakers()) out.push_back(maker.first);
  return out;
}

std::vector<std::string_view> ItemKinds::Names() {
  std::vector<std::string_view> out = ItemNames();
  for (std::string_view piece : PieceNames()) out.push_back(piece);
  out.push_back(kMarker);
  return out;
}

ItemAnim* ItemKinds::AddItem(std::string_view kind, engine::GameObject& go) {
  // Only here does an empty name mean the default kind; AddPiece and Add treat it as unknown.
  ItemAnim* item = Find(ItemMakers(), kind.empty() ? kDefaultKind : kind, go);
  if (item == nullptr) engine::Debug::LogError("ItemKinds: \"" + std::string(kind) + "\" is not an item kind");
  return item;
}

GroupSingleItem* ItemKinds::AddPiece(std::string_view kind, engine::GameObject& go) {
  GroupSingleItem* piece = Find(PieceMakers(), kind, go);
  if (piece == nullptr) engine::Debug::LogError("ItemKinds: \"" + std::string(kind) + "\" is not a piece kind");
  return piece;
}

engine::Component* ItemKinds::Add(std::string_view kind, engine::GameObject& go) {
  // Searches the tables directly because AddItem and AddPiece would log an error for a name
  // belonging to the other group, and AddItem would turn an empty name into the default kind.
  if (ItemAnim* item = Find(ItemMakers(), kind, go)) return item;
  if (GroupSingleItem* piece = Find(PieceMakers(), kind, go)) return piece;
  if (kind == kMarker) return &go.AddComponent<Item_SingleAnim>();
  engine::Debug::LogError("ItemKinds: no kind \"" + std::string(kind) + "\"");
  return nullptr;
}

void ItemKinds::Configure(ItemAnim& item, const ItemConfigData& row) {
  // The lists are replaced, not extended, so an empty column clears what the item held before.
  item.iconImageArray = Sprites(row.IconImage);
  item.effectObj = ItemLooks::EffectPath(row.Effect);
  // Only the value 1 turns clearing on; any other number leaves it off.
  item.clearFlag = row.CleanFlag == 1;
  item.isShake = row.IsShake;
  item.changeTextureImageArray1 = Sprites(row.EffectTexture);
  item.changeTextureMeshArray1 = Sprites(row.MeshRenderTexture);
}

}  // namespace game
