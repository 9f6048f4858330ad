// One character's role script in a story step: animations and moves, played in order.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

struct CDRoleAnim {
  // Nothing sets these; they stay zero.
  engine::Vector3 pos;
  engine::Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
  std::vector<std::string> anim;

  friend bool operator==(const CDRoleAnim& a, const CDRoleAnim& b) {
    // Component by component: the engine's rotation test treats the zero quaternion as no rotation.
    return a.pos == b.pos && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
           a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w && a.anim == b.anim;
  }
};

}  // namespace game
