// The boosters, as the level rules, the daily bonus and the player record name them.
#pragma once

#include <cstdint>

namespace game {

enum class DropType : int32_t {
  None = 0,
  AreaBomb = 1,
  ColorBomb = 2,
  DoubleBee = 3,
  Spoon = 4,
  Hammer = 5,
  Glove = 6,
};

}  // namespace game
