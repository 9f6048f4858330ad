// The collider registry that ray casts search, and the 3D ray casts themselves.
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/objects/EngineHooks.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LiveSet.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

// Keeps one shared set of 3D colliders, which each collider joins on construction, and searches it
// for ray casts. RaycastAll filters by enabled state and layer, leaves the geometry to each
// collider's own Raycast and sorts the hits. Raycast takes the front of that list, so it costs as
// much as RaycastAll.
LiveSet<Collider>& Colliders() {
  static LiveSet<Collider> colliders;
  return colliders;
}

void ClearColliders() { Colliders().Clear(); }

bool InMask(const Component& c, int layerMask) {
  const int layer = c.gameObject().layer();
  // The range check must come first, since shifting by a negative count or by 32 is undefined.
  // Mask 5 (binary 101) accepts layers 0 and 2.
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

}  // namespace

Collider::Collider() {
  static const bool hooked = [] {
    EngineHooks::AddReset(&ClearColliders);
    return true;
  }();
  (void)hooked;
  Colliders().Add(*this);
}

Collider::~Collider() = default;

Transform* RaycastHit::transform() const {
  return collider != nullptr ? &collider->transform() : nullptr;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  // The negated test also turns away NaN, which a plain <= 0 would let through.
  if (!(maxDistance > 0.0f)) return hits;
  for (Collider* c : Colliders().Items()) {
    if (!c->isActiveAndEnabled() || !InMask(*c, layerMask)) continue;
    RaycastHit hit;
    if (c->Raycast(ray, maxDistance, hit)) hits.push_back(hit);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

}  // namespace engine
