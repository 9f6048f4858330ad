// The box as a world-space quadrilateral, so rotation and scale of the object apply.
#include "engine/physics/BoxCollider2D.h"

#include <vector>

#include "engine/math/Polygon2D.h"
#include "engine/objects/Transform.h"

namespace engine {
namespace {

// Answers point and ray queries for a 2D box by building its outline in world space and passing
// that to Polygon2D. The outline is made anew for each query, so moves and size changes count at
// once.
std::vector<Polygon2D::Path> Outline(const BoxCollider2D& box) {
  const Vector2 h = box.size() * 0.5f;
  const Vector2 c = box.offset();
  // Corners go round the box: size {2, 4} at offset {1, 0} gives {0, -2}, {2, -2}, {2, 2}, {0, 2}.
  const Polygon2D::Path local{{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y},
                              {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
  return {Polygon2D::ToWorld(box.transform(), local)};
}

}  // namespace

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
  return Polygon2D::Contains(Outline(*this), worldPoint);
}

std::optional<float> BoxCollider2D::Cast(Vector2 origin, Vector2 direction,
                                         float maxDistance) const {
  return Polygon2D::Cast(Outline(*this), origin, direction, maxDistance);
}

}  // namespace engine
