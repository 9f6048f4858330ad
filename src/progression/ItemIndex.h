// A castle item named by its room's place in the castle and its own place in that room, from 0.
#pragma once

#include <cstdint>

namespace game {

struct ItemIndex {
  int32_t roomIndex = 0;
  int32_t itemIndex = 0;

  friend bool operator==(const ItemIndex&, const ItemIndex&) = default;
};

}  // namespace game
