// Kind of one stage award entry.
#pragma once

#include <cstdint>

namespace game {

enum class RewardType : int32_t {
  Life = 0,  // amount: minutes of unlimited lives
  Bomb = 1,
  RainBowBall = 2,
  DoubleBees = 3,
  Mallet = 4,
  MagicMallet = 5,
  Glove = 6,
  Coin = 7,
};

}  // namespace game
