// Render payload: a skill charge flying to the skill book, or the skill flying to a cell.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

struct CollectSkillPower {
  CollectSkillPower(engine::Vector3 startPos, engine::Vector3 endPos, float flyTime)
      : startPos(startPos), endPos(endPos), flyTime(flyTime) {}
  CollectSkillPower(engine::Vector3 startPos, engine::Vector3 endPos, float flyTime, float speed,
                    std::int32_t type, engine::Handle<engine::Transform> parent)
      : startPos(startPos),
        endPos(endPos),
        flyTime(flyTime),
        speed(speed),
        type(type),
        parent(std::move(parent)) {}

  engine::Vector3 startPos;
  engine::Vector3 endPos;
  float flyTime = 0.0f;  // seconds
  float speed = 0.0f;    // carried
  std::int32_t type = 0;  // colour 1 to 6 of the charge
  engine::Handle<engine::Transform> parent;
};

}  // namespace game
