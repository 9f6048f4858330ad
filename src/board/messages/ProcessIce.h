// Render payload: ice was hit.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/objects/Handle.h"
#include "engine/math/Vector3.h"

namespace game {

class Element;

struct ProcessIce {
  ProcessIce(engine::Handle<Element> element, engine::Vector3 position, std::int32_t type)
      : element(std::move(element)), position(position), type(type) {}

  engine::Handle<Element> element;
  engine::Vector3 position;  // world position at the hit
  std::int32_t type = 0;  // the ice layer's code, also the effect id: 100, 200 or 300
};

}  // namespace game
