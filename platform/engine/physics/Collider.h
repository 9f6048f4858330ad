// Base of the 3D colliders that ray casts test (Physics::Raycast).
#pragma once

#include "engine/objects/Component.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // A trigger volume is still hit by ray casts.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

  // The first hit within maxDistance of a ray starting outside the collider.
  virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) = 0;

 private:
  bool isTrigger_ = false;
};

}  // namespace engine
