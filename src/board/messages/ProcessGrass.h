// Render payload: grass is laid on a cell.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/objects/Handle.h"

namespace game {

class Board;

struct ProcessGrass {
  ProcessGrass(engine::Handle<Board> board, std::int32_t row, std::int32_t col)
      : board(std::move(board)), row(row), col(col) {}

  engine::Handle<Board> board;
  std::int32_t row = 0;
  std::int32_t col = 0;
};

}  // namespace game
