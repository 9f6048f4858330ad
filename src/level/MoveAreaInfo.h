// Argument of the bus messages MoveArea and MoveMap: a board and the area or map it moves to.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/objects/Handle.h"

namespace game {

class Board;

struct MoveAreaInfo {
  // The old index when it is not given: the receiver then uses the current one.
  static constexpr std::int32_t kNoOldIndex = 9999;

  MoveAreaInfo(engine::Handle<Board> board, std::int32_t oldAreaIndex, std::int32_t newAreaIndex)
      : board(std::move(board)), oldAreaIndex(oldAreaIndex), newAreaIndex(newAreaIndex) {}
  MoveAreaInfo(engine::Handle<Board> board, std::int32_t newAreaIndex)
      : MoveAreaInfo(std::move(board), kNoOldIndex, newAreaIndex) {}

  engine::Handle<Board> board;
  std::int32_t oldAreaIndex = kNoOldIndex;
  std::int32_t newAreaIndex = 0;
};

}  // namespace game
