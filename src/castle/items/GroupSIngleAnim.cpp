// The piece that replaces its sprites by effect copies one after another.
#include "castle/items/GroupSIngleAnim.h"

#include "castle/items/ItemLooks.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

// Swaps the chosen look's sprites for effect copies, one every perWaitTime, waits out the last
// copy's animation and finishes with ShowImage. That call destroys the copy held in
// effectGameObject, which is the last one made; earlier copies remain listed in effectArray. The
// finish is not reported to CastleStory from here.
engine::Routine GroupSIngleAnim::StartPlayEffect() {
  effectArray.clear();
  if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
  HideLooks();
  engine::GameObject* look = selectImage >= 0 ? Look(selectImage) : nullptr;
  std::vector<engine::Handle<engine::SpriteRenderer>> sprites;
  if (look != nullptr) {
    look->SetActive(true);
    for (engine::SpriteRenderer* sprite : look->GetComponentsInChildren<engine::SpriteRenderer>()) {
      // Kept as handles because a sprite may be destroyed during the pauses between them.
      sprites.emplace_back(sprite);
    }
  }
  engine::Handle<engine::GameObject> last;
  for (const auto& handle : sprites) {
    engine::SpriteRenderer* sprite = handle.get();
    if (sprite == nullptr) continue;
    sprite->SetEnabled(false);
    if (engine::GameObject* copy = ItemLooks::CreateEffect(effectTemplate, sprite->transform())) {
      copy->transform().SetLocalPosition({0, 0, 0});
      // A flipped sprite needs its copy mirrored too, done with a negative x scale.
      if (sprite->flipX()) copy->transform().SetLocalScale({-1, 1, 1});
      effectArray.emplace_back(copy);
      effectGameObject = copy;
      last = copy;
    }
    co_await engine::WaitForSeconds{perWaitTime};
  }
  const engine::GameObject* lastCopy = last.get();
  const float length = StateLength(lastCopy != nullptr ? lastCopy->GetComponent<engine::Animator>() : nullptr);
  // The loop has already waited perWaitTime after the last copy: a 1.2 s animation with a 0.3 s
  // pause leaves 0.9 s.
  co_await engine::WaitForSeconds{length - perWaitTime};
  ShowImage(selectImage, false);
}

}  // namespace game
