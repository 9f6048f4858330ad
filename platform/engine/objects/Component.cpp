// Component state changes and routine entry points.
#include "engine/objects/Component.h"

#include "engine/objects/GameObject.h"
#include "engine/loop/RoutineScheduler.h"
#include "engine/objects/Transform.h"
#include "engine/objects/World.h"

namespace engine {

// Passes a component's requests on to its GameObject, the World and the RoutineScheduler. The
// owner pointer is filled in after construction, so a constructor must not call transform(),
// name() or CompareTag; Awake is the earliest hook that can.
Component::~Component() = default;

void Component::Update() { World::Get().NoteEmptyHook(*this, World::Pass::Update); }

void Component::LateUpdate() { World::Get().NoteEmptyHook(*this, World::Pass::LateUpdate); }

void Component::OnGUI(ImmediateGui&) { World::Get().NoteEmptyHook(*this, World::Pass::Gui); }

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  // Setting the current value again must not trigger another reconcile.
  if (enabled_ == enabled) return;
  // Stored before Reconcile so that the World sees the new state.
  enabled_ = enabled;
  World::Get().Reconcile(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_->activeInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine) {
  return RoutineScheduler::Get().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) { RoutineScheduler::Get().Stop(routine); }

void Component::StopAllCoroutines() { RoutineScheduler::Get().StopAll(*this); }

}  // namespace engine
