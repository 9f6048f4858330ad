// Render payload: the effect of grass being laid at a point.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

struct GrassCreate {
  GrassCreate(engine::Vector3 position, engine::Handle<engine::Transform> parent)
      : position(position), parent(std::move(parent)) {}

  engine::Vector3 position;  // world position
  engine::Handle<engine::Transform> parent;
};

}  // namespace game
