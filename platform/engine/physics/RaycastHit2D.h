// Where a 2D ray cast or point query hit a collider; empty (false) when it hit nothing.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  float distance = 0.0f;

  explicit operator bool() const { return collider != nullptr; }
  Transform* transform() const;
};

}  // namespace engine
