// The item that fades in.
#include "castle/items/ItemFadeIn.h"

#include <algorithm>
#include <vector>

#include "castle/scene/CastleStory.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/loop/Time.h"
#include "engine/loop/Waits.h"

namespace game {

// Fades the item's sprites in over fadeInTime, then hands over to ItemDesignAnim::PlayOnAllParts,
// which plays animStep and makes the end report. The fade itself reports nothing, so the story
// waits for both stages.
void ItemFadeIn::PlayEffect(float roleAnimWaitEffectTime) { StartCoroutine(BuildEffect(roleAnimWaitEffectTime)); }

engine::Routine ItemFadeIn::BuildEffect(float roleAnimWaitEffectTime) {
  CastleStory::InsertRoleAction();
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  co_await engine::NextFrame{};
  std::vector<engine::Handle<engine::SpriteRenderer>> sprites;
  for (engine::SpriteRenderer* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
    sprites.emplace_back(sprite);
  }
  float elapsed = 0;
  while (elapsed <= fadeInTime) {
    elapsed += engine::Time::deltaTime();
    // With fadeInTime 1.5, an elapsed 0.75 gives alpha 0.5; the last pass overshoots and is capped
    // at 1. A zero time skips the division and shows the sprites fully on the first pass.
    const float alpha = fadeInTime > 0 ? std::min(elapsed / fadeInTime, 1.0f) : 1.0f;
    for (const auto& handle : sprites) {
      if (engine::SpriteRenderer* sprite = handle.get()) sprite->SetColor({1, 1, 1, alpha});
    }
    co_await engine::NextFrame{};
  }
  co_await ItemDesignAnim::PlayOnAllParts(*this, animStep);
}

}  // namespace game
