// Point queries and ray casts over the 2D collider registry.
#include "engine/physics/Physics2D.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/Transform.h"

namespace engine {

// Answers 2D queries by walking Collider2D::Candidates, which is already filtered by mask and
// sorted front first. The point queries take the first match or collect them all. The ray casts
// compare distances and replace the best hit only with a strictly nearer one, so a tie stays with
// the earlier candidate. A miss comes back with a null collider.
Transform* RaycastHit2D::transform() const {
  return collider != nullptr ? &collider->transform() : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : Collider2D::Candidates(layerMask)) {
    if (c->OverlapPoint(point)) out.push_back(c);
  }
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  for (Collider2D* c : Collider2D::Candidates(layerMask)) {
    if (c->OverlapPoint(point)) return c;
  }
  return nullptr;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  RaycastHit2D best;
  // Too short to normalise reliably, so it becomes a point query and distance keeps its default of
  // 0.
  if (direction.sqrMagnitude() < 1e-12f) {
    best.collider = OverlapPoint(origin, layerMask);
    best.point = origin;
    return best;
  }
  // Cast expects a unit direction, so its result is a world distance; (3, 0) and (1, 0) therefore
  // reach equally far under the same limit.
  const Vector2 dir = direction.normalized();
  for (Collider2D* c : Collider2D::Candidates(layerMask)) {
    const auto t = c->Cast(origin, dir, distance);
    if (t && (best.collider == nullptr || *t < best.distance)) {
      best.collider = c;
      best.distance = *t;
      best.point = origin + dir * *t;
    }
  }
  return best;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
  RaycastHit2D best;
  for (Collider2D* c : Collider2D::Candidates(layerMask)) {
    const Transform& t = c->transform();
    const Vector3 normal = t.rotation() * Vector3{0, 0, 1};
    const float across = Vector3::Dot(ray.direction, normal);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::fabs(across) < 1e-6f) continue;
    // The gap to the plane along its normal, divided by the ray's progress along that normal: from
    // z = -10 toward a plane at z = 0 with direction (0, 0, 1), along is 10.
    const float along = Vector3::Dot(t.position() - ray.origin, normal) / across;
    if (along > distance) continue;
    // On the collider's plane, the outline's shadow on the xy plane holds the point exactly
    // when the outline does.
    const Vector3 at = ray.GetPoint(along);
    if (!c->OverlapPoint({at.x, at.y})) continue;
    if (best.collider == nullptr || along < best.distance) {
      best.collider = c;
      best.point = {at.x, at.y};
      best.distance = along;
    }
  }
  return best;
}

}  // namespace engine
