// The animated-mesh piece.
#include "castle/items/GroupSingleSelectAnimation.h"

#include "castle/scene/CastleStory.h"
#include "castle/items/ItemAnim.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

// Shows a look through the base class, and runs the piece's build effect as a coroutine. The
// effect swaps the existing looks for the effect object, waits out the clip, then brings the
// chosen look back and tells the story it is done. With isEffectAlwayShow the coroutine stops
// after the wait and the effect stays on.
void GroupSingleSelectAnimation::Enter(int index, bool isSelect) {
  gameObject().SetActive(true);
  ShowImage(index, isSelect);
}

engine::Routine GroupSingleSelectAnimation::StartPlayEffect() {
  const engine::Transform* parent = transform().parent();
  const ItemAnim* item = parent != nullptr ? parent->gameObject().GetComponent<ItemAnim>() : nullptr;
  if (item != nullptr) {
    // The texture follows the parent item's choice, while the look shown after the effect follows
    // this piece's own selectImage.
    const auto texture = ItemLooks::At(changeTextureMeshArray1, item->selectImage, gameObject().name());
    if (texture) {
      if (engine::SkinnedMeshRenderer* mesh = render.get()) mesh->material().SetMainTexture(texture);
    }
  }
  if (!notHide) {
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
  }
  HideLooks();
  if (engine::GameObject* shown = effect.get()) shown->SetActive(true);
  const engine::Animation* animation = anim.get();
  // Without an animation or a clip the length is 0.
  const float length = animation != nullptr && animation->clip() ? animation->clip()->length : 0.0f;
  co_await engine::WaitForSeconds{length};
  if (isEffectAlwayShow) co_return;
  if (engine::GameObject* look = selectImage >= 0 ? Look(selectImage) : nullptr) look->SetActive(true);
  if (engine::GameObject* shown = effect.get()) shown->SetActive(false);
  ShowImage(selectImage, false);
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
