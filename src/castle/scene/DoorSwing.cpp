// Trigger counting and the swing of castle doors.
#include "castle/scene/DoorSwing.h"

#include <algorithm>

#include "core/assets/AudioManager.h"
#include "engine/physics/Collider.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/Transform.h"

namespace game {

namespace {

// Drives door leaves from a count of characters and three flags. Enter and Exit change the count
// and ask for a swing; Step, called each frame, carries it out and clears the request when the
// leaves arrive.
void PlayOnce(const char* sound) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect(sound, false, 1.0f);
}

engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

void DoorSwing::Reset() {
  timer = 0;
  enterRoleNumber = 0;
  isOpening = isOpen = isClosing = false;
}

void DoorSwing::Enter(const engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  ++enterRoleNumber;
  if (!isOpen) {
    isOpening = true;
    PlayOnce("DoorOpen");
    // Set as the swing begins, so a second character entering plays no second sound.
    isOpen = true;
  }
}

void DoorSwing::Exit(const engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  --enterRoleNumber;
  // With two inside, the first exit leaves a count of 1 and the door stays open.
  if (isOpen && enterRoleNumber <= 0) {
    PlayOnce("DoorClose");
    isClosing = true;
  }
}

void DoorSwing::Step(const std::vector<DoorLeaf>& leaves, float angleSpeed, float dt) {
  if (!isClosing && !isOpening) return;
  const bool closing = isClosing;
  if (closing) {
    // Closing wins when both are set; a leftover opening request would swing the door open again
    // afterwards.
    isOpening = false;
  } else {
    isClosing = false;
  }
  timer += dt;
  // At speed 2 a timer of 0.25 s gives 0.5, and the swing ends at 0.5 s.
  const float t = std::clamp(timer * angleSpeed, 0.0f, 1.0f);
  bool allThere = true;
  for (const DoorLeaf& door : leaves) {
    if (door.leaf == nullptr) continue;
    const engine::Vector3 from = closing ? door.openRotation : door.closeRotation;
    const engine::Vector3 to = closing ? door.closeRotation : door.openRotation;
    // Angles are blended one by one: halfway from (-90, 90, 0) to (-90, 0, 0) is (-90, 45, 0).
    door.leaf->SetLocalEulerAngles(Lerp(from, to, t));
    const engine::Quaternion end = engine::Quaternion::Euler(to);
    // Within about 0.16 degrees of the end, the leaf snaps onto it.
    if (engine::Quaternion::Dot(door.leaf->localRotation(), end) > 0.999999f) {
      door.leaf->SetLocalRotation(end);
    } else {
      allThere = false;
    }
  }
  if (!allThere) return;
  timer = 0;
  if (closing) {
    isOpen = isClosing = false;
  } else {
    isOpening = false;
  }
}

}  // namespace game
