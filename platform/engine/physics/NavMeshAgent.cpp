// Straight-line walking on the clock.
#include "engine/physics/NavMeshAgent.h"

#include <cmath>

#include "engine/system/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"

namespace engine {

// Moves an agent straight toward one target, a step per Simulate call. SetDestination stores the
// target and raises hasPath_; without that flag the destination reads as the agent's own position.
// Arrival, ResetPath and Warp lower it again, while isStopped_ only pauses the walk and keeps the
// path.
bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!isOnNavMesh()) {
    Debug::LogError("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
    return false;
  }
  destination_ = target;
  hasPath_ = true;
  return true;
}

Vector3 NavMeshAgent::destination() const { return hasPath_ ? destination_ : transform().position(); }

float NavMeshAgent::remainingDistance() const {
  return hasPath_ ? Vector3::Distance(transform().position(), destination_) : 0.0f;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  velocity_ = Vector3::zero();
}

bool NavMeshAgent::Warp(Vector3 position) {
  if (!isOnNavMesh()) {
    Debug::LogError("NavMeshAgent '" + name() + "': Warp off the NavMesh");
    return false;
  }
  transform().SetPosition(position);
  ResetPath();
  return true;
}

void NavMeshAgent::OnDisable() { velocity_ = Vector3::zero(); }

void NavMeshAgent::Simulate() {
  // Cleared before the early returns, so an agent that does not move this step reports zero
  // velocity.
  velocity_ = Vector3::zero();
  if (!hasPath_ || isStopped_) return;
  const float dt = Time::deltaTime();
  // The velocity below divides by dt, so a paused clock must leave here.
  if (!(dt > 0.0f)) return;
  const Vector3 here = transform().position();
  const Vector3 offset = destination_ - here;
  const float distance = offset.magnitude();
  const float travel = distance - stoppingDistance_;
  if (travel <= 0.0f) return;
  // The cap prevents overshoot: 10 units away with stopping distance 2, speed 3.5 and dt 0.1,
  // travel is 8 and the step 0.35.
  const float step = Mathf::Min(speed_ * dt, travel);
  const Vector3 dir = offset / distance;
  transform().SetPosition(here + dir * step);
  velocity_ = dir * (step / dt);
  // With a stopping distance above this tolerance the step falls short of the target, so hasPath_
  // stays set while the agent waits there.
  if (step >= distance - 1e-6f) {
    transform().SetPosition(destination_);
    hasPath_ = false;  // arrived: the path is used up
  }
  if (updateRotation_ && (dir.x != 0.0f || dir.z != 0.0f)) {
    const float targetYaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
    const float yaw = transform().eulerAngles().y;
    // At 120 degrees per second and dt 0.1 the turn is held to 12 degrees either way.
    const float turn = Mathf::Clamp(Mathf::DeltaAngle(yaw, targetYaw), -angularSpeed_ * dt, angularSpeed_ * dt);
    transform().SetRotation(Quaternion::Euler(0.0f, yaw + turn, 0.0f));
  }
}

}  // namespace engine
