// The wallpaper strip effect.
#include "castle/items/WallPaperEffectChange.h"

#include "castle/items/ChangeTexture.h"
#include "castle/items/ItemChangeWallPaper.h"
#include "castle/items/ItemLooks.h"
#include "castle/items/TileEffectChangeTexture.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SortingGroup.h"
#include "engine/objects/Transform.h"

namespace game {

namespace {

// Dresses a wallpaper strip's effect in its item's chosen look and reports when its animations
// have ended. Enter uses the strip index and selectImage to pick sprites and textures, and also
// sets drawing order and mirroring. Start collects the animators that Update polls; once they have
// ended, Update climbs the parents to the item and calls FinishOneAni.
void Flip(const std::vector<engine::Handle<engine::SpriteRenderer>>& renderers, bool flip) {
  if (!flip) return;
  for (const auto& handle : renderers) {
    if (engine::SpriteRenderer* renderer = handle.get()) renderer->SetFlipX(true);
  }
}

}  // namespace

void WallPaperEffectChange::Start() { childrenAni = ChangeTexture::CollectAnimators(gameObject()); }

void WallPaperEffectChange::Enter(engine::Transform& tempTransform, int count, int index) {
  currItemAnim = tempTransform.gameObject().GetComponent<ItemChangeWallPaper>();
  const ItemChangeWallPaper* item = currItemAnim.get();
  if (item == nullptr || item->selectImage == -1 || index < 0) return;
  // The cast needs the index < 0 test above: -1 would become a huge number.
  const std::size_t strip = static_cast<std::size_t>(index);
  const std::string& who = item->gameObject().name();
  if (strip < item->changeSpriteArray.size()) {
    if (auto* group = GetComponent<engine::SortingGroup>()) group->SetSortingOrder(count);
    // This list is read one place further on than the others: look 0 takes entry 1 here, but entry
    // 0 of the mesh textures and of changeSpriteArray1.
    const auto sprite = ItemLooks::At(item->changeSpriteArray[strip].changeSprite, item->selectImage + 1, who);
    if (sprite) {
      TileEffectChangeTexture::ApplySprites(spriteArray, sprite, count, mask.get());
      Flip(spriteArray, item->isFlip);
    }
    // An empty list gives no texture; the renderers' sorting groups still get the new order.
    const auto texture = item->changeTextureMeshArray1.empty()
                             ? std::nullopt
                             : ItemLooks::At(item->changeTextureMeshArray1, item->selectImage, who);
    for (const auto& handle : meshRenderer1) {
      engine::MeshRenderer* renderer = handle.get();
      if (renderer == nullptr) continue;
      if (auto* group = renderer->gameObject().GetComponent<engine::SortingGroup>()) group->SetSortingOrder(count);
      if (texture) renderer->material().SetMainTexture(texture);
    }
  }
  if (strip < item->changeSpriteArray1.size()) {
    const auto second = ItemLooks::At(item->changeSpriteArray1[strip].changeSprite, item->selectImage, who);
    if (second) {
      // The null mask leaves the range fitted for the first sprites as it is.
      TileEffectChangeTexture::ApplySprites(spriteArray2, second, count, nullptr);
      Flip(spriteArray2, item->isFlip);
    }
  }
}

void WallPaperEffectChange::Update() {
  if (isAnimFinishSend || !ChangeTexture::AnimationsEnded(childrenAni)) return;
  // Set before the climb, so that the search is not repeated each frame when no item is found.
  isAnimFinishSend = true;
  isFinish = true;
  // The item sits three levels up (effect, sprite, strip); the nearest wallpaper item above
  // also serves a strip whose sprite is the strip itself.
  for (engine::Transform* up = transform().parent(); up != nullptr; up = up->parent()) {
    if (auto* item = up->gameObject().GetComponent<ItemChangeWallPaper>()) {
      item->FinishOneAni();
      return;
    }
  }
}

}  // namespace game
