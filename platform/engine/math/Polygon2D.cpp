// Point-in-polygon and ray-against-edges, in world space.
#include "engine/math/Polygon2D.h"

#include <cmath>

#include "engine/objects/Transform.h"

namespace engine {
namespace {

// Tests points and rays against closed outlines, in which the last vertex joins the first. Both
// tests rest on this cross product, which is zero for parallel vectors. A point on an edge counts
// as contained, and a cast runs the containment test first, so a start inside gives 0; otherwise
// the nearest edge crossing wins.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
  constexpr float kEps = 1e-5f;
  const Vector2 ab = b - a;
  // The cross product is the distance from the line times the edge length, so the limit grows with
  // the edge.
  if (std::fabs(Cross(ab, p - a)) > kEps * (1.0f + ab.magnitude())) return false;
  // The dot product is negative between the ends and positive beyond them.
  return Vector2::Dot(p - a, p - b) <= kEps;
}

}  // namespace

Polygon2D::Path Polygon2D::ToWorld(const Transform& transform, const Path& local) {
  Path out;
  out.reserve(local.size());
  for (Vector2 p : local) {
    const Vector3 w = transform.TransformPoint({p.x, p.y, 0.0f});
    out.push_back({w.x, w.y});
  }
  return out;
}

bool Polygon2D::Contains(const std::vector<Path>& paths, Vector2 p) {
  bool inside = false;
  for (const Path& path : paths) {
    const size_t n = path.size();
    if (n < 3) continue;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const Vector2 a = path[i];
      const Vector2 b = path[j];
      if (OnSegment(p, a, b)) return true;
      // A vertex level with p counts as not above, so a crossing there is not counted twice.
      // Horizontal edges are skipped, which keeps the divisor below from being zero.
      if ((a.y > p.y) != (b.y > p.y)) {
        const float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
        if (p.x < x) inside = !inside;
      }
    }
  }
  return inside;
}

std::optional<float> Polygon2D::Cast(const std::vector<Path>& paths, Vector2 origin,
                                     Vector2 direction, float maxDistance) {
  if (Contains(paths, origin)) return 0.0f;
  std::optional<float> best;
  for (const Path& path : paths) {
    const size_t n = path.size();
    if (n < 2) continue;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const Vector2 a = path[j];
      const Vector2 e = path[i] - a;
      const float denom = Cross(direction, e);
      if (std::fabs(denom) < 1e-12f) continue;  // parallel
      const Vector2 ao = a - origin;
      // Solves origin + t * direction = a + u * e. From (0, 0) along (1, 0), an edge from (2, -1)
      // to (2, 1) gives t = 4 / 2 = 2 and u = 1 / 2. t is a distance only if direction has length
      // 1.
      const float t = Cross(ao, e) / denom;
      const float u = Cross(ao, direction) / denom;
      if (t >= 0.0f && t <= maxDistance && u >= 0.0f && u <= 1.0f && (!best || t < *best)) best = t;
    }
  }
  return best;
}

}  // namespace engine
