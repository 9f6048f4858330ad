// Circle tests in world space.
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/objects/Transform.h"

namespace engine {

// Places the circle in world space from the object's transform and answers point and ray tests
// there. Both tests work out centre and radius afresh, so a move or scale change counts from the
// next call.
Vector2 CircleCollider2D::WorldCenter() const {
  const Vector3 c = transform().TransformPoint({offset().x, offset().y, 0.0f});
  return {c.x, c.y};
}

float CircleCollider2D::WorldRadius() const {
  const Vector3 s = transform().lossyScale();
  return radius_ * std::fmax(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
  const float r = WorldRadius();
  return (worldPoint - WorldCenter()).sqrMagnitude() <= r * r;
}

std::optional<float> CircleCollider2D::Cast(Vector2 origin, Vector2 direction,
                                            float maxDistance) const {
  if (OverlapPoint(origin)) return 0.0f;
  const Vector2 m = origin - WorldCenter();
  const float r = WorldRadius();
  // With a unit direction the hit distance solves t*t + 2*b*t + c = 0. From (-3, 0) toward +x at a
  // unit circle on the origin, b = -3, c = 8, disc = 1 and t = 2.
  const float b = Vector2::Dot(m, direction);
  const float c = m.sqrMagnitude() - r * r;
  const float disc = b * b - c;
  if (b > 0.0f || disc < 0.0f) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  if (t < 0.0f || t > maxDistance) return std::nullopt;
  return t;
}

}  // namespace engine
