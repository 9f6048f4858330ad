// Render payload: a bee striking its target.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

struct BeeHitOne {
  BeeHitOne(engine::Vector3 startPos, std::int32_t type, engine::Handle<engine::Transform> parent)
      : startPos(startPos), type(type), parent(std::move(parent)) {}

  engine::Vector3 startPos;  // the hit's world position
  std::int32_t type = 0;     // the bee's load, as in SingleBeeExplod
  engine::Handle<engine::Transform> parent;
};

}  // namespace game
