// What single and double castle doors share: counting the characters in the trigger and
// swinging the leaves open and shut.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

struct DoorLeaf {
  engine::Transform* leaf = nullptr;
  engine::Vector3 openRotation;
  engine::Vector3 closeRotation;
};

struct DoorSwing {
  int enterRoleNumber = 0;
  bool isOpening = false;
  bool isOpen = false;
  bool isClosing = false;
  float timer = 0;

  void Reset();
  // Only characters (tag "Player") count.
  void Enter(const engine::Collider& other);
  void Exit(const engine::Collider& other);
  // One frame of the swing; finishes when every leaf has reached its end rotation.
  void Step(const std::vector<DoorLeaf>& leaves, float angleSpeed, float dt);
};

}  // namespace game
