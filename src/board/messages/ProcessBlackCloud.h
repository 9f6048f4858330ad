// Render payload: a black cloud lost a stage or was cleared.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"
#include "engine/math/Vector3.h"

namespace game {

class Element;

struct ProcessBlackCloud {
  ProcessBlackCloud(engine::Handle<Element> element, engine::Vector3 position)
      : element(std::move(element)), position(position) {}

  engine::Handle<Element> element;  // what was hit
  engine::Vector3 position;         // its world position at the hit
};

}  // namespace game
