// Logic payload: a matched group whose pieces fly into one cell that becomes a bomb.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "board/ElementRemoveInfo.h"
#include "engine/objects/Handle.h"

namespace game {

class Board;

struct RemoveElementListToBombMessage {
  RemoveElementListToBombMessage(std::vector<ElementRemoveInfo> list, float delayTime,
                                 engine::Handle<Board> board, std::int32_t color,
                                 std::int32_t count)
      : list(std::move(list)),
        delayTime(delayTime),
        board(std::move(board)),
        color(color),
        count(count) {}

  // The entry whose ChangeToBomb is not -1 is the cell that becomes the bomb.
  std::vector<ElementRemoveInfo> list;
  float delayTime = 0.0f;  // carried, not read
  engine::Handle<Board> board;
  std::int32_t color = 0;  // element type of the matched colour
  std::int32_t count = 0;  // pieces counted toward that colour's target
};

}  // namespace game
