// Render payload: a collected vase, pearl or other target object flying to its counter.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class Board;

struct CollectVaseElement {
  CollectVaseElement(engine::Handle<Board> board, engine::Handle<engine::Transform> vase,
                     engine::Vector3 EndPos, float delay, float para)
      : vase(std::move(vase)), EndPos(EndPos), delay(delay), para(para), board(std::move(board)) {}

  engine::Handle<engine::Transform> vase;  // the collected object
  engine::Vector3 EndPos;
  float delay = 0.0f;  // seconds of the final flight
  float para = 1.0f;   // final scale factor
  engine::Handle<Board> board;
};

}  // namespace game
