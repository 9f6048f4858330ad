// 2D point queries and ray casts against the enabled 2D colliders on active objects. Where
// several colliders qualify, the front one (lowest world z) wins, then the one made first.
#pragma once

#include <vector>

#include "engine/objects/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                  int layerMask = LayerMask::kDefaultRaycastLayers);
  // A zero direction makes it a point query at the origin (distance 0). A ray that starts
  // inside a collider hits it at distance 0.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                              int layerMask = LayerMask::kDefaultRaycastLayers);
  // The collider a 3D ray (a camera's line of sight) meets where it crosses the plane of the
  // collider's object, inside its outline: the nearest along the ray, then the one made first.
  // A collider whose plane the ray runs along is passed over. The point is where the ray meets
  // that plane (x and y), the distance how far along the ray.
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Mathf::Infinity,
                                         int layerMask = LayerMask::kDefaultRaycastLayers);
};

}  // namespace engine
