// Render payload: the effect of a cloud appearing (or levelling up) at a point.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

struct CloudCreate {
  CloudCreate(engine::Vector3 position, engine::Handle<engine::Transform> parent)
      : position(position), parent(std::move(parent)) {}

  engine::Vector3 position;  // world position
  engine::Handle<engine::Transform> parent;
};

}  // namespace game
