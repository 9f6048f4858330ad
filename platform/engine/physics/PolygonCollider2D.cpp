// Polygon paths, offset and placed in world space for the tests.
#include "engine/physics/PolygonCollider2D.h"

#include <string>

#include "engine/system/Debug.h"
#include "engine/math/Polygon2D.h"

namespace engine {

// Stores the polygon as paths of local points and hands world-space copies to Polygon2D, which
// does the geometry for both tests. WorldPaths rebuilds those copies on each call, so path, offset
// and transform changes need no refresh, at the cost of allocating per test.
void PolygonCollider2D::SetPathCount(int count) {
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
  paths_.resize(static_cast<size_t>(count < 0 ? 0 : count));
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || index >= pathCount()) {
    Debug::LogError("PolygonCollider2D::GetPath: no path " + std::to_string(index));
    return {};
  }
  return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
  if (index < 0) {
    Debug::LogError("PolygonCollider2D::SetPath: negative path index");
    return;
  }
  // Setting index 3 when one path exists grows the count to 4 and leaves paths 1 and 2 empty.
  if (index >= pathCount()) SetPathCount(index + 1);
  paths_[static_cast<size_t>(index)] = std::move(points);
}

std::vector<std::vector<Vector2>> PolygonCollider2D::WorldPaths() const {
  std::vector<std::vector<Vector2>> out;
  out.reserve(paths_.size());
  for (const auto& path : paths_) {
    std::vector<Vector2> moved;
    moved.reserve(path.size());
    // The offset is in local units, so it is added before the points go through the transform.
    for (Vector2 p : path) moved.push_back(p + offset());
    out.push_back(Polygon2D::ToWorld(transform(), moved));
  }
  return out;
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
  return Polygon2D::Contains(WorldPaths(), worldPoint);
}

std::optional<float> PolygonCollider2D::Cast(Vector2 origin, Vector2 direction,
                                             float maxDistance) const {
  return Polygon2D::Cast(WorldPaths(), origin, direction, maxDistance);
}

}  // namespace engine
