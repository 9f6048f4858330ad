// One character's role script in a story step: animations and moves, played in order.
#pragma once

#include <string>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace game {

struct CDRoleAnim {
  // Nothing sets these; they stay zero.
  engine::Vector3 pos;
  engine::Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
  std::vector<std::string> anim;

  friend bool operator==(const CDRoleAnim& a, const CDRoleAnim& b) {
    return a.pos == b.pos && a.rotation == b.rotation && a.anim == b.anim;
  }
};

}  // namespace game
