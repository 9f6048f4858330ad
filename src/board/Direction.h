// Directions on a board; Up is toward higher rows.
#pragma once

namespace game {

enum class Direction : int {
  Left = 0,
  Right = 1,
  Up = 2,
  Down = 3,
  LeftDown = 4,
  LeftUp = 5,
  RightDown = 6,
  RightUp = 7,
  Mix = 8,
};

}  // namespace game
