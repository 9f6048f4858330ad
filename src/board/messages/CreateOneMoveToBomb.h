// Render payload: a copy of a matched piece flying into the cell that becomes the bomb.
#pragma once

#include <cstdint>
#include <utility>

#include "board/ElementRemoveInfo.h"
#include "engine/objects/Handle.h"
#include "engine/math/Vector3.h"

namespace game {

class Board;

struct CreateOneMoveToBomb {
  CreateOneMoveToBomb(engine::Handle<Board> board, std::int32_t color, ElementRemoveInfo item,
                      engine::Vector3 endPos, float time)
      : board(std::move(board)), color(color), item(std::move(item)), endPos(endPos), time(time) {}

  engine::Handle<Board> board;
  std::int32_t color = 0;  // code of the flying copy
  ElementRemoveInfo item;  // the source cell's entry
  engine::Vector3 endPos;
  float time = 0.0f;  // seconds
};

}  // namespace game
