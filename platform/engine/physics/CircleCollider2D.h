// A 2D circle collider around `offset`; its radius grows with the larger of the object's x and y
// scales.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }

  bool OverlapPoint(Vector2 worldPoint) const override;
  std::optional<float> Cast(Vector2 origin, Vector2 direction, float maxDistance) const override;

 private:
  Vector2 WorldCenter() const;
  float WorldRadius() const;

  float radius_ = 0.5f;
};

}  // namespace engine
