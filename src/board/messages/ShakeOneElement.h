// Render payload of a kind that nothing posts: a shake of one object.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"

namespace game {

struct ShakeOneElement {
  ShakeOneElement(engine::Handle<engine::Transform> target, float strength, float duration)
      : target(std::move(target)), strength(strength), duration(duration) {}

  engine::Handle<engine::Transform> target;
  float strength = 0.0f;
  float duration = 0.0f;
};

}  // namespace game
