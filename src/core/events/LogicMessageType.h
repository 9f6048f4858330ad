// The kinds of board logic message; the numbers are fixed and there is no kind 0.
#pragma once

#include <cstdint>

namespace game {

enum class LogicMessageType : std::int32_t {
  SwitchElement = 1,
  DoAreaChange = 2,
  DoMapChange = 3,
  RemoveElementList = 4,
  CreateBombWhenFinish = 5,
  ButterFlyToTarget = 6,
  GoldFlyToTarget = 7,
  RemoveElementListToCreateBomb = 8,
  TipMoveDirection = 9,
  ShowAllArea = 10,
  ShowAllMap = 11,
  UnLock = 12,
  Match = 13,
  ProcessDoubleClick = 14,
};

}  // namespace game
