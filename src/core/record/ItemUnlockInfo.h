// The variant the player chose for one castle item (saved in the player record).
#pragma once

#include <cstdint>

namespace game {

struct ItemUnlockInfo {
  int32_t roomID = 0;
  int32_t itemID = 0;
  int32_t selectIndex = 0;

  bool operator==(const ItemUnlockInfo&) const = default;
};

}  // namespace game
