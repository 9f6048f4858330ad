// A 2D polygon collider made of paths of local points; paths set at run time take effect at
// once. Overlapping paths follow the even-odd rule, so a path inside another cuts a hole.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  int pathCount() const { return static_cast<int>(paths_.size()); }
  // Grows with empty paths or drops the last ones.
  void SetPathCount(int count);
  // Out of range gives an empty path (logged).
  std::vector<Vector2> GetPath(int index) const;
  // An index at or past the count grows the count to hold it; a negative one is logged.
  void SetPath(int index, std::vector<Vector2> points);

  bool OverlapPoint(Vector2 worldPoint) const override;
  std::optional<float> Cast(Vector2 origin, Vector2 direction, float maxDistance) const override;

 private:
  std::vector<std::vector<Vector2>> WorldPaths() const;

  // A unit square until paths are set, like a new collider in the editor.
  std::vector<std::vector<Vector2>> paths_{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
};

}  // namespace engine
