// Render payload: one move left flying from the move counter to a cell at the end of a level.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

struct StepToBomb {
  StepToBomb(engine::Vector3 one, engine::Vector3 two, float time,
             engine::Handle<engine::Transform> parent)
      : one(one), two(two), time(time), parent(std::move(parent)) {}

  engine::Vector3 one;  // start
  engine::Vector3 two;  // end
  float time = 0.0f;    // seconds of flight
  engine::Handle<engine::Transform> parent;
};

}  // namespace game
