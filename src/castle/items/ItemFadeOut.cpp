// The item whose old look fades away.
#include "castle/items/ItemFadeOut.h"

#include <vector>

#include "castle/scene/CastleStory.h"
#include "castle/items/ItemAnimScript.h"
#include "castle/items/ItemLooks.h"
#include "core/assets/AudioManager.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

// Reveals the new variants, then sends the old image's parts away one after another, each with its
// own effect, motion script and fade. BuildEffect starts a PartPlayer per part, and each
// PartPlayer starts a PartFade beside its script, so movement and fading overlap. The end is
// reported before the last fades are over, and the old image is switched off only after a further
// wait.
void ItemFadeOut::PlayEffect(float roleAnimWaitEffectTime) { StartCoroutine(BuildEffect(roleAnimWaitEffectTime)); }

engine::Routine ItemFadeOut::BuildEffect(float roleAnimWaitEffectTime) {
  CastleStory::InsertRoleAction();
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  co_await engine::NextFrame{};
  SetVariantsActive(true);
  if (audioSource) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect(audioSource->name, false, 1.0f);
  }
  std::vector<engine::Handle<engine::SpriteRenderer>> parts;
  if (const engine::GameObject* old = originalImage.get()) {
    for (engine::SpriteRenderer* part : old->GetComponentsInChildren<engine::SpriteRenderer>()) {
      // A renderer on the old image itself is left out, so it does not fade and disappears only
      // when the whole object is switched off.
      if (&part->gameObject() != old) parts.emplace_back(part);
    }
  }
  for (const auto& part : parts) {
    StartCoroutine(PartPlayer(part));
    // With three parts and 0.5 seconds, parts start at about 0, 0.5 and 1, and the report follows
    // at 1.5.
    co_await engine::WaitForSeconds{perItemWaitTime};
  }
  CastleStory::ReportItemAniFinish();
  // The last part started perItemWaitTime before the report, so this wait outlasts its fade;
  // hiding the parent sooner would cut it short.
  co_await engine::WaitForSeconds{fadeOutTime + perItemWaitTime};
  if (engine::GameObject* old = originalImage.get()) old->SetActive(false);
}

engine::Routine ItemFadeOut::PartPlayer(engine::Handle<engine::SpriteRenderer> part) {
  co_await engine::NextFrame{};
  engine::SpriteRenderer* sprite = part.get();
  engine::GameObject* old = originalImage.get();
  if (sprite == nullptr) co_return;
  if (old != nullptr) {
    // The effect is a child of the old image, so it goes out of sight with it.
    if (engine::GameObject* effect = ItemLooks::CreateEffect(effectObj, old->transform())) {
      effect->transform().SetLocalPosition(sprite->transform().localPosition());
    }
  }
  StartCoroutine(PartFade(part));
  co_await ItemAnimScript::PerPart(&sprite->transform(), animStep, perItemWaitTime);
}

engine::Routine ItemFadeOut::PartFade(engine::Handle<engine::SpriteRenderer> part) {
  co_await engine::NextFrame{};
  float elapsed = 0;
  while (elapsed <= fadeOutTime) {
    elapsed += engine::Time::deltaTime();
    engine::SpriteRenderer* sprite = part.get();
    if (sprite == nullptr) co_return;
    // With fadeOutTime 2, an elapsed 0.5 gives 0.75. The last pass runs past the end and goes
    // negative, hence the clamp below.
    const float alpha = fadeOutTime > 0 ? 1 - elapsed / fadeOutTime : 0.0f;
    sprite->SetColor({1, 1, 1, alpha < 0 ? 0 : alpha});
    co_await engine::NextFrame{};
  }
}

}  // namespace game
