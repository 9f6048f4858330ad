// Trail points on the scaled clock.
#include "engine/render/TrailRenderer.h"

#include "engine/objects/EngineHooks.h"
#include "engine/objects/LiveSet.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"
#include "engine/objects/World.h"

namespace engine {
namespace {

// Trails put themselves in a shared live set, and one hook in the simulation stage steps those
// that are active and enabled. A step ages the points, drops the ones past the trail time and may
// add the object's current position.
LiveSet<TrailRenderer>& Trails() {
  static LiveSet<TrailRenderer> trails;
  return trails;
}

}  // namespace

TrailRenderer::TrailRenderer() {
  // The static initializer runs once, with the first trail, so the hooks are not added again for
  // later ones.
  static const bool hooked = [] {
    EngineHooks::Add(FrameStage::Simulation, &TrailRenderer::StepAll);
    EngineHooks::AddReset(&TrailRenderer::ResetAll);
    return true;
  }();
  (void)hooked;
  Trails().Add(*this);
}

TrailRenderer::~TrailRenderer() = default;

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::Step() {
  const float dt = Time::deltaTime();
  for (Point& p : points_) p.age += dt;
  std::erase_if(points_, [this](const Point& p) { return p.age > time_; });
  // Expiry has already run, so a trail that stops emitting still fades out.
  if (!emitting_) return;
  const Vector3 here = transform().position();
  // Distance is measured from the last kept point, so slow movement adds up: at a minimum of 0.1,
  // three moves of 0.04 in a line give a point at 0.12.
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance_) {
    points_.push_back({here, 0.0f});
  }
}

void TrailRenderer::StepAll() {
  for (const Handle<TrailRenderer>& h : Trails().Snapshot()) {
    TrailRenderer* t = h.get();
    if (t != nullptr && t->isActiveAndEnabled()) World::Guard([t] { t->Step(); });
  }
}

void TrailRenderer::ResetAll() { Trails().Clear(); }

}  // namespace engine
