// A castle double door: both leaves swing together while characters pass through.
#pragma once

#include "castle/scene/DoorSwing.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class DoubleDoorRotate : public engine::Component {
 public:
  engine::Handle<engine::GameObject> leftDoor;
  engine::Handle<engine::GameObject> rightDoor;
  engine::Vector3 leftDoorOpenRotation{-90, 0, 0};
  engine::Vector3 leftDoorCloseRotation{-90, 90, 0};
  engine::Vector3 rightDoorOpenRotation{-90, 0, 0};
  engine::Vector3 rightDoorCloseRotation{-90, 90, 0};
  float angleSpeed = 2;
  int sortIndexOffset = 0;  // kept for the scene data; a double door is not reordered
  DoorSwing swing;

  void OnTriggerEnter(const engine::Collider& other) { swing.Enter(other); }
  void OnTriggerExit(const engine::Collider& other) { swing.Exit(other); }

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
