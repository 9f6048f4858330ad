// The tile cell effect.
#include "castle/items/TileEffectChangeTexture.h"

#include "castle/items/ChangeTexture.h"
#include "castle/items/ItemLooks.h"
#include "castle/items/ItemTileChange.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace game {

// Dresses a tile effect in its item's chosen look and reports when its animations have ended.
// Start collects the animators, Enter takes the look number from the item and passes the sprite to
// ApplySprites, and Update polls the animators before it calls FinishOneAni.
void TileEffectChangeTexture::ApplySprites(const std::vector<engine::Handle<engine::SpriteRenderer>>& renderers,
                                           const std::optional<engine::SpriteRef>& sprite, int count,
                                           engine::SpriteMask* mask) {
  for (const auto& handle : renderers) {
    if (engine::SpriteRenderer* renderer = handle.get()) {
      renderer->SetSprite(sprite);
      renderer->SetSortingOrder(count);
    }
  }
  if (mask != nullptr) {
    // With count 7 the range runs from 6 at the back to 7 at the front, around the renderers just
    // set to 7.
    mask->SetFrontSortingOrder(count);
    mask->SetBackSortingOrder(count - 1);
  }
}

void TileEffectChangeTexture::Start() { childrenAni = ChangeTexture::CollectAnimators(gameObject()); }

void TileEffectChangeTexture::Enter(engine::Transform& tempTransform, int count, int index) {
  currItemAnim = tempTransform.gameObject().GetComponent<ItemTileChange>();
  const ItemTileChange* item = currItemAnim.get();
  if (item == nullptr) return;
  const int k = item->selectImage;
  if (k == -1) return;
  // A wallpaper item picks its sprite list by index and is done here; for other items index plays
  // no part.
  if (item->isWallPaper) {
    if (index < 0 || static_cast<std::size_t>(index) >= item->changeSpriteArray.size()) return;
    const auto sprite = ItemLooks::At(item->changeSpriteArray[static_cast<std::size_t>(index)].changeSprite, k,
                                      item->gameObject().name());
    if (sprite) ApplySprites(spriteArray, sprite, count, mask.get());
    return;
  }
  if (!item->changeTextureImageArray1.empty()) {
    const auto sprite = ItemLooks::At(item->changeTextureImageArray1, k, item->gameObject().name());
    if (sprite) ApplySprites(spriteArray, sprite, count, mask.get());
  }
  if (!item->changeTextureMeshArray1.empty()) ItemLooks::SetTextures(meshRenderer1, item->changeTextureMeshArray1, k);
}

void TileEffectChangeTexture::Update() {
  // The flag makes the report happen once; without it FinishOneAni would be called again in each
  // later frame.
  if (isAnimFinishSend || !ChangeTexture::AnimationsEnded(childrenAni)) return;
  isAnimFinishSend = true;
  isFinish = true;
  // The item is looked for on the direct parent and not through currItemAnim, so the effect must
  // hang right under the item's object.
  const engine::Transform* parent = transform().parent();
  if (auto* item = parent != nullptr ? parent->gameObject().GetComponent<ItemTileChange>() : nullptr) {
    item->FinishOneAni();
  }
}

}  // namespace game
