// The group piece with its own effect.
#include "castle/items/Item_Single_Diff_Effect.h"

#include "castle/items/SingleChangeTexture.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

// Shows a group piece and, on a build, swaps its looks for an effect object aligned with the
// chosen look.
void Item_Single_Diff_Effect::Enter(int index, bool isSelect) {
  gameObject().SetActive(true);
  ShowImage(index, isSelect);
}

engine::Routine Item_Single_Diff_Effect::StartPlayEffect() {
  if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
  HideLooks();
  const engine::GameObject* chosen = selectImage >= 0 ? Look(selectImage) : nullptr;
  if (engine::GameObject* copy = ItemLooks::CreateEffect(effectTemplate, transform())) {
    // Without a chosen look the effect keeps the position and scale it was created with.
    if (chosen != nullptr) {
      copy->transform().SetLocalPosition(chosen->transform().localPosition() + effectPositionOffset);
      copy->transform().SetLocalScale(chosen->transform().localScale());
    }
    effectGameObject = copy;
    if (auto* change = copy->GetComponent<SingleChangeTexture>()) change->Enter(transform(), false);
  }
  // This waits one frame and not for the effect's end, so whoever awaits the piece is not held up
  // while the effect plays.
  co_await engine::NextFrame{};
}

}  // namespace game
