// A 2D box collider: a rectangle of `size` around `offset` on the object's x-y plane.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }

  bool OverlapPoint(Vector2 worldPoint) const override;
  std::optional<float> Cast(Vector2 origin, Vector2 direction, float maxDistance) const override;

 private:
  Vector2 size_ = Vector2::one();
};

}  // namespace engine
