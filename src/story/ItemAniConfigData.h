// A row of the story item-animation table: which castle item a legacy plot key animates.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct ItemAniConfigData {
  std::string Key;
  int32_t RoomID = 0;  // the room's place in the castle, from 0
  int32_t ItemID = 0;  // the item's place in its room, from 0
  std::string Step;
  float DelayTime = 0.0f;
  std::string ImageName;  // ';'-separated text keys of the three variant names
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ItemAniConfigData, Key, RoomID, ItemID, Step, DelayTime,
                                                ImageName)

}  // namespace game
