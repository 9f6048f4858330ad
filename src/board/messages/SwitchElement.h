// Render payload: the trail between two pieces that swap.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

struct SwitchElement {
  SwitchElement(engine::Vector3 one, engine::Vector3 two, engine::Handle<engine::Transform> parent)
      : one(one), two(two), parent(std::move(parent)) {}

  engine::Vector3 one;  // local positions of the two pieces under parent
  engine::Vector3 two;
  engine::Handle<engine::Transform> parent;
};

}  // namespace game
