// The selectable sprite item.
#include "castle/items/ItemSelect.h"

#include <vector>

#include "castle/scene/CastleStory.h"
#include "castle/items/ItemLooks.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

// Previews sprite variants with a pulse and, once one is chosen, builds it under effects.
// SelectShowImage records the index in selectImage, and BuildThenEffect reads it after the choice
// to place the effects and show the result. Pulse and effect are held in single members, so
// ShowImage clears both whenever the look changes.
void ItemSelect::KillPulse() {
  if (selectShowTweener) selectShowTweener->Kill();
  selectShowTweener.reset();
}

void ItemSelect::ShowImage(int index) {
  KillPulse();
  // -1 stands for the plain look without a variant. Any other index that has no variant leaves the
  // visible look as it is.
  if (index == -1) {
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(true);
    SetVariantsActive(false);
  } else if (engine::GameObject* variant = Variant(index)) {
    // A killed pulse can leave the sprite part-way to grey, so its colour is put back to white.
    if (auto* own = variant->GetComponent<engine::SpriteRenderer>()) own->SetColor(engine::Color::white());
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
    // All variants are hidden first; doing this after the next line would hide the chosen one
    // again.
    HideVariantsAndAnimators();
    variant->SetActive(true);
  }
  if (engine::GameObject* effect = effectGameObject.get()) engine::Object::Destroy(effect);
}

void ItemSelect::SelectShowImage(int index, bool notShowSelectAnim) {
  ShowImage(index);
  selectImage = index;
  KillPulse();
  engine::GameObject* variant = index == -1 ? nullptr : Variant(index);
  if (variant == nullptr) return;
  if (auto* own = variant->GetComponent<engine::SpriteRenderer>()) selectShowTweener = ItemLooks::Pulse(*own);
  if (!notShowSelectAnim && isShake) RunSelectAnimation(index);
}

void ItemSelect::FinishBuild() {
  KillPulse();
  isBuildFinish = true;
}

void ItemSelect::PlayEffect(float roleAnimWaitEffectTime) {
  StartChoice(isBuildFinish);
  StartCoroutine(BuildThenEffect(roleAnimWaitEffectTime));
}

engine::Routine ItemSelect::BuildThenEffect(float roleAnimWaitEffectTime) {
  co_await ChoiceThenDelay(isBuildFinish, roleAnimWaitEffectTime);
  // Cleared before the effects are handed the item, so the wait below is for this build's end and
  // not one left from an earlier run.
  isAnimFinish = false;
  const engine::GameObject* variant = Variant(selectImage);
  std::vector<engine::SpriteRenderer*> sprites;
  // Inactive sprites count too, since the chosen variant may be hidden. There is one effect per
  // sprite, all at the variant's own position: three sprites give three effects.
  if (variant != nullptr) sprites = variant->GetComponentsInChildren<engine::SpriteRenderer>(engine::Inactive::Include);
  bool reports = false;
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    engine::GameObject* effect = ItemLooks::CreateEffect(effectObj, transform());
    if (effect == nullptr) continue;
    effect->transform().SetLocalPosition(variant->transform().localPosition() + effectPositionOffset);
    effect->transform().SetLocalScale(variant->transform().localScale());
    effectGameObject = effect;
    // Only the first effect can make reports true. If it could not be created, or there are no
    // sprites, the build is ended through EndAtOnceUnless.
    if (HandEffectTheItem(*effect, i == 0)) reports = reports || i == 0;
  }
  EndAtOnceUnless(reports);
  co_await engine::WaitUntil{[this] { return isAnimFinish; }};
  // Used here because it also removes the stored effect along with switching to the chosen
  // variant.
  ShowImage(selectImage);
  CastleStory::ReportItemAniFinish();
}

engine::Routine ItemSelect::WaitForChangeImage() {
  co_await engine::WaitUntil{[this] { return isAnimFinish; }};
  ActiveSelectObject(selectImage);
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
