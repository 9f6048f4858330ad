// A navigation agent that walks in a straight line to its destination at `speed` on the scaled
// clock, stopping `stoppingDistance` short of it, and turning its object toward the way it
// walks at `angularSpeed` when `updateRotation` is set. The whole world counts as walkable: an
// agent is on the mesh while it is enabled on an active object.
#pragma once

#include "engine/objects/SimulatedComponent.h"
#include "engine/math/Vector3.h"

namespace engine {

class NavMeshAgent : public SimulatedComponent {
 public:
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float angularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float d) { stoppingDistance_ = d; }
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool update) { updateRotation_ = update; }
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped) { isStopped_ = stopped; }

  bool isOnNavMesh() const { return isActiveAndEnabled(); }
  // False (logged) off the mesh.
  bool SetDestination(Vector3 target);
  // The current target, or where the agent stands without one.
  Vector3 destination() const;
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return false; }
  // The next point the agent heads for: on a straight line, the destination.
  Vector3 steeringTarget() const { return destination(); }
  // Along the path; 0 without one.
  float remainingDistance() const;
  Vector3 velocity() const { return velocity_; }
  void ResetPath();
  // Moves there at once and drops the path; false (logged) off the mesh.
  bool Warp(Vector3 position);

 protected:
  void OnDisable() override;
  void Simulate() override;

 private:
  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float stoppingDistance_ = 0.0f;
  bool updateRotation_ = true;
  bool isStopped_ = false;
  bool hasPath_ = false;
  Vector3 destination_;
  Vector3 velocity_;
};

}  // namespace engine
