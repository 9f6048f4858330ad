// Logic payload: cells to remove one after another, with the waits between them and a callback.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "board/ElementRemoveInfo.h"
#include "engine/objects/Handle.h"

namespace game {

class Board;

struct RemoveElementListMessage {
  RemoveElementListMessage(std::vector<ElementRemoveInfo> list, float delayTime,
                           engine::Handle<Board> board, float delayStartTime,
                           std::function<void()> action, std::int32_t removeFromType)
      : list(std::move(list)),
        delayTime(delayTime),
        board(std::move(board)),
        action(std::move(action)),
        delayStartTime(delayStartTime),
        removeFromType(removeFromType) {}

  std::vector<ElementRemoveInfo> list;  // in removal order
  float delayTime = 0.0f;               // seconds after each removal; 0 none
  engine::Handle<Board> board;
  std::function<void()> action;  // run when the whole list is done; may be empty
  float delayStartTime = 0.0f;   // seconds before the first removal
  std::int32_t removeFromType = -1;  // element type of the source; 15 picks the bomb drop delay
};

}  // namespace game
