// The variant the player chose for one castle item (saved in the player record).
#pragma once

#include <cstdint>
#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct ItemUnlockInfo {
  int32_t roomID = 0;
  int32_t itemID = 0;
  int32_t selectIndex = 0;

  bool operator==(const ItemUnlockInfo&) const = default;

  // Its JSON form, as the server copy and the record dump write it.
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("roomID", &ItemUnlockInfo::roomID),
                           JsonField("itemID", &ItemUnlockInfo::itemID),
                           JsonField("selectIndex", &ItemUnlockInfo::selectIndex));
  }
};

}  // namespace game
