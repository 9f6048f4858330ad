// One row of the castle item table ("Config/Item/ItemConfig").
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct ItemConfigData {
  int32_t ID = 0;            // the itemID on the item's scene object
  int32_t ItemType = 0;      // 0 sprite item, 1 tile-map item
  std::string Name;
  std::string IconImage;     // ';' icon names of the choices
  std::string Image;         // ';' sprite names of up to three looks; empty = no sprite
  std::string Tile;          // ';' tiles: 0 before any choice, k + 1 for choice k
  std::string ImageName;     // ';' names handed to the item
  std::string Effect;        // effect template path, optionally "|x*y*z" and one closing mark
  std::string EffectTexture;
  std::string EffectPosition;  // ';' per choice "(x,y,z)"
  std::string MeshRenderTexture;
  int32_t EffectAlwayShow = 0;  // 1: the effect stays beside a chosen item
  int32_t CleanFlag = 0;        // 1: a chosen item is cleared away
  std::string RelevanceItem;
  bool IsShake = false;
  std::string Kind;  // the item kind's class name; empty for the plain selectable kind


  friend bool operator==(const ItemConfigData&, const ItemConfigData&) = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ItemConfigData, ID, ItemType, Name, IconImage,
                                                Image, Tile, ImageName, Effect, EffectTexture,
                                                EffectPosition, MeshRenderTexture,
                                                EffectAlwayShow, CleanFlag, RelevanceItem, IsShake, Kind)

}  // namespace game
