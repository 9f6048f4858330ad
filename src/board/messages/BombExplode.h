// Render payload: the blast effect of a bomb or a bomb combination.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

struct BombExplode {
  BombExplode(engine::Vector3 position, engine::Handle<engine::Transform> parent)
      : position(position), parent(std::move(parent)) {}

  engine::Vector3 position;                  // world position
  engine::Handle<engine::Transform> parent;  // holds the effect
};

}  // namespace game
