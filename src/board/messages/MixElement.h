// Render payload: the merge effect where a matched group becomes a bomb.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"

namespace game {

struct MixElement {
  explicit MixElement(engine::Handle<engine::Transform> parent) : parent(std::move(parent)) {}

  engine::Handle<engine::Transform> parent;  // the effect plays at its origin
};

}  // namespace game
