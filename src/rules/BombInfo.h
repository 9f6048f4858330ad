// Which bomb caused a removal: its blast rectangle (area) or its row or column (rockets).
#pragma once

#include "engine/math/Vector2.h"

namespace game {

struct BombInfo {
  BombInfo(int type, engine::Vector2 posLeftUP, engine::Vector2 posRightDown)
      : type(type), posLeftUP(posLeftUP), posRightDown(posRightDown) {}
  BombInfo(int type, int bombColOrRow) : type(type), bombColOrRow(bombColOrRow) {}

  int type = 0;                  // 11 horizontal rocket, 12 vertical rocket, 13 area
  engine::Vector2 posLeftUP;     // area: (top row, left column)
  engine::Vector2 posRightDown;  // area: (bottom row, right column)
  int bombColOrRow = 0;          // rockets: the row (11) or the column (12)
};

}  // namespace game
