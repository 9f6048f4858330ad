// Engine-internal geometry of 2D shapes in world space, shared by the 2D colliders.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Transform;

class Polygon2D {
 public:
  using Path = std::vector<Vector2>;

  // Local points of a path on the object's x-y plane, placed in world space.
  static Path ToWorld(const Transform& transform, const Path& local);
  // Even-odd rule over all paths, so a path inside another is a hole.
  static bool Contains(const std::vector<Path>& paths, Vector2 p);
  static std::optional<float> Cast(const std::vector<Path>& paths, Vector2 origin,
                                   Vector2 direction, float maxDistance);
};

}  // namespace engine
