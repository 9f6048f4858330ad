// The bed's drawing order around the lie-down animation.
#include "castle/scene/SortingLayerManager.h"

#include "castle/scene/CameraControl.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

// Reorders the bed sprite after a delay, through coroutines started by the two public calls. Lying
// down takes an order from the bed's position plus a large offset; getting up takes it from the
// parent's sprite.
void SortingLayerManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void SortingLayerManager::ChangePurpleBedSortingLayer() { StartCoroutine(ChangeLater()); }

void SortingLayerManager::RecoverPurpleBedSortingLayer() { StartCoroutine(RecoverLater()); }

engine::Routine SortingLayerManager::ChangeLater() {
  co_await engine::WaitForSeconds{kLieDownDelay};
  // Looked up after the wait, as the bed may be destroyed meanwhile.
  if (engine::SpriteRenderer* bed = purpleBedSprite.get()) {
    bed->SetSortingOrder(CameraControl::GetSortingOrder(bed->transform().position(), kLieDownOffset));
  }
}

engine::Routine SortingLayerManager::RecoverLater() {
  co_await engine::WaitForSeconds{kGetUpDelay};
  engine::SpriteRenderer* bed = purpleBedSprite.get();
  if (bed == nullptr) co_return;
  engine::Transform* parent = bed->transform().parent();
  const auto* frame =
      parent != nullptr ? parent->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
  // Uses the frame's order at this moment: 40 puts the bed at 41. Without a parent sprite the bed
  // keeps its order.
  if (frame != nullptr) bed->SetSortingOrder(frame->sortingOrder() + 1);
}

}  // namespace game
