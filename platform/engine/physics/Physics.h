// 3D ray casts against the enabled colliders on active objects whose layer is in the mask.
#pragma once

#include <vector>

#include "engine/objects/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
 public:
  // The nearest hit; false (hit untouched) when nothing is hit.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = LayerMask::kDefaultRaycastLayers);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int layerMask = LayerMask::kDefaultRaycastLayers);
};

}  // namespace engine
