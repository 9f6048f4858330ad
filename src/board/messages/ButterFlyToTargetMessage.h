// Logic payload: a butterfly piece flying to its target counter.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class Board;

struct ButterFlyToTargetMessage {
  ButterFlyToTargetMessage(engine::Handle<engine::Transform> element, engine::Vector3 endPos,
                           float time, engine::Handle<Board> board, std::int32_t flag)
      : element(std::move(element)), endPos(endPos), time(time), board(std::move(board)), flag(flag) {}

  engine::Handle<engine::Transform> element;  // the butterfly piece
  engine::Vector3 endPos;                     // its target counter
  float time = 0.0f;                          // carried, not read by the flight
  engine::Handle<Board> board;
  std::int32_t flag = 0;  // 0-based target slot
};

}  // namespace game
