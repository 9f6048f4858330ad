// Two orthogonally adjacent cells, as the board queries hand out pairs of free pieces.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"

namespace game {

class Cell;

struct TwoCellNear {
  TwoCellNear(engine::Handle<Cell> cell1, engine::Handle<Cell> cell2)
      : cell1(std::move(cell1)), cell2(std::move(cell2)) {}

  engine::Handle<Cell> cell1;
  engine::Handle<Cell> cell2;
};

}  // namespace game
