// Depth ordering of fixed castle scenery.
#include "castle/scene/ChangeSortingIndex.h"

#include "castle/scene/CameraControl.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"

namespace game {

// Sets drawing orders from world positions in one of three ways. With a target sprite, this
// object's sprite (or, lacking one, its group) takes the order of the target's position; otherwise
// a given changeTarget group takes the order of this object's position; with neither, Walk orders
// this object and its children.
void ChangeSortingIndex::ChangeLayer() {
  if (engine::SpriteRenderer* target = targetGameObject.get()) {
    const auto* targetIndex = target->GetComponent<ChangeSortingIndex>();
    // Both offsets add up: 5 on the target and 2 here give 7; a target without this component adds
    // 0.
    const int k = (targetIndex != nullptr ? targetIndex->sortIndexOffset : 0) + sortIndexOffset;
    const int order = CameraControl::GetSortingOrder(target->transform().position(), k);
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
      sprite->SetSortingOrder(order);
    } else if (auto* group = GetComponent<engine::SortingGroup>()) {
      group->SetSortingOrder(order);
    }
    return;
  }
  if (changeTarget.get() == nullptr) {
    Walk(transform());
    return;
  }
  // Finds the first such component on this object, which is this one when it is alone; an offset
  // of 3 then counts as 6.
  const auto* first = GetComponent<ChangeSortingIndex>();
  const int k = first->sortIndexOffset + sortIndexOffset;
  changeTarget->SetSortingOrder(CameraControl::GetSortingOrder(transform().position(), k));
}

void ChangeSortingIndex::Walk(engine::Transform& t) {
  if (isSortingGroup) {
    if (auto* group = t.gameObject().GetComponent<engine::SortingGroup>()) {
      // Groups are ordered by this component's own position, even on a child, while sprites below
      // use their own.
      group->SetSortingOrder(CameraControl::GetSortingOrder(transform().position(), sortIndexOffset));
    }
  }
  if (auto* sprite = t.gameObject().GetComponent<engine::SpriteRenderer>()) {
    sprite->SetSortingOrder(
        CameraControl::GetSortingOrder(sprite->transform().position(), sortIndexOffset));
  }
  if (isChangeSingle) return;
  // Children with their own ChangeSortingIndex are walked too, so whichever runs last sets their
  // order.
  for (int i = 0; i < t.childCount(); ++i) {
    engine::Transform* child = t.GetChild(i);
    if (child == nullptr || &child->gameObject() == &gameObject()) continue;
    Walk(*child);
  }
}

}  // namespace game
