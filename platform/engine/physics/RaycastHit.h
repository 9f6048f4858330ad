// Where a 3D ray cast hit a collider.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;

  Transform* transform() const;
};

}  // namespace engine
