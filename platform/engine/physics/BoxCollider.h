// A 3D box collider: a box of `size` around `center`, in the object's local space.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/math/Vector3.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center) { center_ = center; }
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size) { size_ = size; }

  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

}  // namespace engine
