// The texture-change effect of an item build.
#include "castle/items/ChangeTexture.h"

#include "castle/items/ItemAnim.h"
#include "castle/items/ItemLooks.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"

namespace game {

// Dresses an effect in its item's chosen look and tells the item when the effect's animations are
// over. Enter stores the item and switches sprites and textures, Start gathers the animators, and
// Update polls them and calls FinishAnim once. Update stays idle unless Enter was called with
// isFinishSend true.
bool ChangeTexture::AnimationsEnded(const std::vector<engine::Handle<engine::Animator>>& animators) {
  for (const auto& handle : animators) {
    const engine::Animator* animator = handle.get();
    // A normalized time of 0.5 is halfway through the state and 1 its end. Destroyed animators
    // count as finished.
    if (animator != nullptr && animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f) return false;
  }
  return true;
}

std::vector<engine::Handle<engine::Animator>> ChangeTexture::CollectAnimators(const engine::GameObject& root) {
  std::vector<engine::Handle<engine::Animator>> out;
  for (engine::Animator* animator : root.GetComponentsInChildren<engine::Animator>(engine::Inactive::Include)) {
    out.emplace_back(animator);
  }
  return out;
}

void ChangeTexture::Start() {
  isSend = false;
  timer = 0;
  childrenAni = CollectAnimators(gameObject());
}

void ChangeTexture::Enter(engine::Transform& tempTransform, bool isFinishSend) {
  currItemAnim = tempTransform.gameObject().GetComponent<ItemAnim>();
  // Set ahead of the early returns, so an item with no chosen look still gets its finish call.
  finishSendPlot = isFinishSend;
  const ItemAnim* item = currItemAnim.get();
  if (item == nullptr) return;
  const int k = item->selectImage;
  if (k == -1 || item->changeTextureImageArray1.empty()) return;
  ItemLooks::SetSprites(childrenSprite1, item->changeTextureImageArray1, k);
  if (item->changeTextureImageArray2.size() > 1) ItemLooks::SetSprites(childrenSprite2, item->changeTextureImageArray2, k);
  if (item->changeTextureMeshArray1.empty()) return;
  ItemLooks::SetTextures(meshRenderer1, item->changeTextureMeshArray1, k);
  if (item->changeTextureMeshArray2.size() < 2) return;
  ItemLooks::SetTextures(meshRenderer2, item->changeTextureMeshArray2, k);
}

void ChangeTexture::Update() {
  if (isSend || !finishSendPlot) return;
  timer += engine::Time::deltaTime();
  // Limits how often the animators are checked: at 0.04 s a frame and a limit of 0.1, the third
  // frame checks.
  if (timer <= time_) return;
  timer = 0;
  if (!AnimationsEnded(childrenAni)) return;
  if (ItemAnim* item = currItemAnim.get()) {
    item->FinishAnim();
    // Marked only once the item was told.
    isSend = true;
  }
}

}  // namespace game
