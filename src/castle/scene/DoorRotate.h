// A castle door that swings open while characters pass through it.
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

class DoorRotate : public engine::Component {
 public:
  engine::Handle<engine::GameObject> door;
  engine::Vector3 openRotation{-90, 0, 0};
  engine::Vector3 closeRotation{-90, 90, 0};
  float angleSpeed = 2;
  int sortIndexOffset = 0;
  DoorSwing swing;

  // The leaf's sorting group by the castle depth rule.
  void ChangeLayer();
  void OnTriggerEnter(const engine::Collider& other) { swing.Enter(other); }
  void OnTriggerExit(const engine::Collider& other) { swing.Exit(other); }

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
