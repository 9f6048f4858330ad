// Ray against a box: the slab test in the box's local space, where the ray stays straight and
// keeps its parameter (the world distance along the unit direction).
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/objects/Transform.h"

namespace engine {

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
  const Transform& t = transform();
  const Vector3 origin = t.InverseTransformPoint(ray.origin);
  const Vector3 dir = t.InverseTransformPoint(ray.origin + ray.direction) - origin;
  const Vector3 lo = center_ - size_ * 0.5f;
  const Vector3 hi = center_ + size_ * 0.5f;
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {dir.x, dir.y, dir.z};
  const float mn[3] = {lo.x, lo.y, lo.z};
  const float mx[3] = {hi.x, hi.y, hi.z};
  float enter = -INFINITY;
  float exit = INFINITY;
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < mn[a] || o[a] > mx[a]) return false;
      continue;
    }
    float t0 = (mn[a] - o[a]) / d[a];
    float t1 = (mx[a] - o[a]) / d[a];
    float sign = -1.0f;  // entering through the lower face
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      enterAxis = a;
      enterSign = sign;
    }
    exit = std::fmin(exit, t1);
    if (enter > exit) return false;
  }
  // A ray that starts inside the box does not hit it, as the engine had it.
  if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return false;
  Vector3 localNormal;
  if (enterAxis == 0) localNormal = {enterSign, 0, 0};
  if (enterAxis == 1) localNormal = {0, enterSign, 0};
  if (enterAxis == 2) localNormal = {0, 0, enterSign};
  hit.distance = enter;
  hit.point = ray.GetPoint(enter);
  hit.normal = t.TransformDirection(localNormal).normalized();
  hit.collider = this;
  return true;
}

}  // namespace engine
