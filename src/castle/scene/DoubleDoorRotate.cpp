// The castle double door.
#include "castle/scene/DoubleDoorRotate.h"

#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"

namespace game {

// Runs a two-leaf door: Start shuts both leaves, the trigger calls feed one shared swing, and
// Update moves the leaves from it.
void DoubleDoorRotate::Start() {
  swing.Reset();
  if (leftDoor.get() != nullptr) leftDoor->transform().SetLocalEulerAngles(leftDoorCloseRotation);
  if (rightDoor.get() != nullptr) rightDoor->transform().SetLocalEulerAngles(rightDoorCloseRotation);
}

void DoubleDoorRotate::Update() {
  engine::Transform* left = leftDoor.get() != nullptr ? &leftDoor->transform() : nullptr;
  engine::Transform* right = rightDoor.get() != nullptr ? &rightDoor->transform() : nullptr;
  // One timer moves both leaves, and the swing finishes only when both have arrived; a missing
  // leaf does not hold it up.
  swing.Step({{left, leftDoorOpenRotation, leftDoorCloseRotation},
              {right, rightDoorOpenRotation, rightDoorCloseRotation}},
             angleSpeed, engine::Time::deltaTime());
}

}  // namespace game
