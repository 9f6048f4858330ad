// Render payload: one bee of a fly bomb flying from the bomb to its target.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

class Board;

struct SingleBeeExplod {
  SingleBeeExplod(engine::Vector3 EffectPos, engine::Handle<engine::Transform> parent,
                  engine::Vector3 localPostion, engine::Vector2 rAc, engine::Vector3 endPos,
                  float checkTime, float flyTime, engine::Handle<Board> board, std::int32_t type,
                  float acc, float initSpeed)
      : EffectPos(EffectPos),
        parent(std::move(parent)),
        localPostion(localPostion),
        rAc(rAc),
        endPos(endPos),
        checkTime(checkTime),
        flyTime(flyTime),
        board(std::move(board)),
        type(type),
        acc(acc),
        initSpeed(initSpeed) {}

  engine::Vector3 EffectPos;  // launch position, world
  engine::Handle<engine::Transform> parent;
  engine::Vector3 localPostion;  // the bee's start, local to parent
  engine::Vector2 rAc;           // only used in the bee object's name
  engine::Vector3 endPos;        // the target, local to parent
  float checkTime = 0.0f;        // carried
  float flyTime = 0.0f;          // carried
  engine::Handle<Board> board;
  std::int32_t type = 0;  // the bee's load: 11, 12 line bombs, 13 area bomb, else plain
  float acc = 0.0f;       // carried
  float initSpeed = 0.0f;  // units per second
};

}  // namespace game
