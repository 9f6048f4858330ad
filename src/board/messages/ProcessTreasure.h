// Render payload: a treasure chest was hit.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/objects/Handle.h"
#include "engine/math/Vector3.h"

namespace game {

class Element;

struct ProcessTreasure {
  ProcessTreasure(engine::Handle<Element> element, engine::Vector3 position, std::int32_t effectType)
      : element(std::move(element)), position(position), effectType(effectType) {}

  engine::Handle<Element> element;
  engine::Vector3 position;  // world position at the hit
  std::int32_t effectType = 0;  // code of the new state, also the effect id
};

}  // namespace game
