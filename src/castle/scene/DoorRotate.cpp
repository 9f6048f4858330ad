// The single castle door.
#include "castle/scene/DoorRotate.h"

#include "castle/scene/CameraControl.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SortingGroup.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"

namespace game {

// Runs a one-leaf door: Start shuts the leaf and sets its drawing order, the trigger calls change
// the swing's count and flags, and Update moves the leaf from them.
void DoorRotate::Start() {
  swing.Reset();
  if (door.get() != nullptr) door->transform().SetLocalEulerAngles(closeRotation);
  ChangeLayer();
}

void DoorRotate::Update() {
  // A missing leaf goes in as null, which Step skips, so the swing's flags still run to their end.
  engine::Transform* leaf = door.get() != nullptr ? &door->transform() : nullptr;
  swing.Step({{leaf, openRotation, closeRotation}}, angleSpeed, engine::Time::deltaTime());
}

void DoorRotate::ChangeLayer() {
  if (door.get() == nullptr) return;
  if (auto* group = door->GetComponent<engine::SortingGroup>()) {
    group->SetSortingOrder(
        CameraControl::GetSortingOrder(door->transform().position(), sortIndexOffset));
  }
}

}  // namespace game
