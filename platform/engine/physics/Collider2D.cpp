// The registry of 2D colliders that point queries, ray casts and pointer events search.
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/objects/EngineHooks.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LiveSet.h"
#include "engine/input/MouseEvents.h"

namespace engine {
namespace {

// Holds the shared set of 2D colliders, joined on construction, and builds from it the filtered,
// depth-sorted list that queries walk. The first collider constructed also registers the reset
// hook and installs the mouse events, both guarded by a static so later ones skip it.
LiveSet<Collider2D>& Colliders() {
  static LiveSet<Collider2D> colliders;
  return colliders;
}

void ClearColliders() { Colliders().Clear(); }

}  // namespace

Collider2D::Collider2D() {
  static const bool hooked = [] {
    EngineHooks::AddReset(&ClearColliders);
    MouseEvents::Install();
    return true;
  }();
  (void)hooked;
  Colliders().Add(*this);
}

Collider2D::~Collider2D() = default;

std::vector<Collider2D*> Collider2D::Candidates(int layerMask) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : Colliders().Items()) {
    const int layer = c->gameObject().layer();
    const bool inMask =
        layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
    if (inMask && c->isActiveAndEnabled()) out.push_back(c);
  }
  // Callers that stop at the first match rely on this order. The sort is stable, so colliders at
  // equal z keep their registry order.
  std::stable_sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) {
    return a->transform().position().z < b->transform().position().z;
  });
  return out;
}

}  // namespace engine
