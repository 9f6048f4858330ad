// Logic payload (shared): the cells that receive a bomb for each move left at the end of a won
// level, and the bomb kind of each.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/objects/Handle.h"

namespace game {

class Cell;

struct CreateBombWhenFinish {
  CreateBombWhenFinish(std::vector<engine::Handle<Cell>> bombList, std::vector<std::int32_t> bombType)
      : bombList(std::move(bombList)), bombType(std::move(bombType)) {}

  std::vector<engine::Handle<Cell>> bombList;
  std::vector<std::int32_t> bombType;  // parallel to bombList
};

}  // namespace game
