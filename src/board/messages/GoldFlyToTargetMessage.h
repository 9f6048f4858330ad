// Logic payload: coins flying from a point on the board to the coin counter.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class Board;

struct GoldFlyToTargetMessage {
  GoldFlyToTargetMessage(engine::Vector3 startPos, engine::Vector3 endPos, float time,
                         std::int32_t goldNum, engine::Handle<Board> board,
                         engine::Handle<engine::Transform> parent)
      : startPos(startPos),
        endPos(endPos),
        time(time),
        board(std::move(board)),
        goldNum(goldNum),
        parent(std::move(parent)) {}

  engine::Vector3 startPos;
  engine::Vector3 endPos;  // z is 0
  float time = 0.0f;       // seconds of one coin's flight
  engine::Handle<Board> board;
  std::int32_t goldNum = 0;
  engine::Handle<engine::Transform> parent;  // holds the coin effects
};

}  // namespace game
