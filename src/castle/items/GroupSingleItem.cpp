// A piece of a group item.
#include "castle/items/GroupSingleItem.h"

#include "castle/scene/CastleStory.h"
#include "castle/items/ItemLooks.h"
#include "core/assets/AudioManager.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/loop/Waits.h"
#include "tween/SpriteTweens.h"

namespace game {

// Shows a group piece as its plain picture or as one of its looks, and plays its build effect.
// selectImage holds the choice, with -1 for the plain picture; ShowImage stores it and the effect
// coroutine reads it later, so the choice must be made before PlayEffect. Look is the
// range-checked way into imageArray and can return null for an empty slot as well as for a bad
// index, so callers test its result.
engine::GameObject* GroupSingleItem::Look(int k) const {
  if (k < 0 || static_cast<std::size_t>(k) >= imageArray.size()) {
    engine::Debug::LogWarning(gameObject().name() + ": the piece has no look " + std::to_string(k));
    return nullptr;
  }
  return imageArray[static_cast<std::size_t>(k)].get();
}

void GroupSingleItem::HideLooks() {
  for (const auto& look : imageArray) {
    if (engine::GameObject* go = look.get()) go->SetActive(false);
  }
}

// ShowImage calls this before it sets a look's colour, since a pulse still running would go on
// changing it.
void GroupSingleItem::KillTint() {
  if (selectShowTweener) selectShowTweener->Kill();
  selectShowTweener.reset();
}

// A missing animator gives 0, so the waits built on this length have nothing to wait for.
float GroupSingleItem::StateLength(const engine::Animator* animator) {
  return animator != nullptr ? animator->GetCurrentAnimatorStateInfo(0).length : 0.0f;
}

engine::Animator* GroupSingleItem::FirstLookAnimator() const {
  const engine::GameObject* first = imageArray.empty() ? nullptr : imageArray.front().get();
  return first != nullptr ? first->GetComponent<engine::Animator>() : nullptr;
}

void GroupSingleItem::Enter(int index, bool isSelect) {
  gameObject().SetActive(true);
  ShowImage(index, isSelect);
  // An effect animator that is already set is kept; the first look's animator is only the
  // fallback. It is then held disabled until StartPlayEffect turns it on.
  if (effectAnimator.get() == nullptr) effectAnimator = FirstLookAnimator();
  if (engine::Animator* animator = effectAnimator.get()) animator->SetEnabled(false);
}

void GroupSingleItem::ShowImage(int index, bool isSelect) {
  // A bad index leaves the piece as it was: with three looks, -1 to 2 are accepted, while 3 is
  // logged and changes neither the picture nor selectImage.
  if (index != -1 && (index < 0 || static_cast<std::size_t>(index) >= imageArray.size())) {
    Look(index);  // logs
    return;
  }
  selectImage = index;
  if (index == -1) {
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(true);
    HideLooks();
  } else if (engine::GameObject* look = Look(index)) {
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
    HideLooks();
    look->SetActive(true);
    KillTint();
    auto* sprite = look->GetComponent<engine::SpriteRenderer>();
    if (sprite != nullptr) sprite->SetColor(engine::Color::white());
    if (isSelect) {
      // The pulse is stored so that the next look shown can stop it.
      if (sprite != nullptr) selectShowTweener = ItemLooks::Pulse(*sprite);
      if (isShake) PlaySelectAnim(index);
    } else if (isShake) {
      // A look shown without selection stands still, so animators started by PlaySelectAnim are
      // switched off again.
      for (const auto& other : imageArray) {
        const engine::GameObject* go = other.get();
        auto* animator = go != nullptr ? go->GetComponent<engine::Animator>() : nullptr;
        if (animator != nullptr && animator->enabled()) animator->SetEnabled(false);
      }
    }
  }
  // Clears the copy an effect left behind, also when the plain picture is shown.
  if (engine::GameObject* copy = effectGameObject.get()) engine::Object::Destroy(copy);
}

// Unlike ShowImage, this leaves the colour, the pulse and any effect copy alone. A bad index is
// still stored and leaves the piece with no picture active.
void GroupSingleItem::ShowWithNotHide(int index) {
  if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
  engine::GameObject* look = Look(index);
  HideLooks();
  if (look != nullptr) look->SetActive(true);
  selectImage = index;
}

void GroupSingleItem::HideImage() {
  // With the flag set the plain picture is not brought back. selectImage keeps its value either
  // way, so a later effect still uses the last choice.
  if (!selectFinishNotShowOriginal) {
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(true);
  }
  HideLooks();
}

void GroupSingleItem::PlaySelectAnim(int index) {
  // Runs the chosen look's animator and stops those of the other looks.
  for (std::size_t k = 0; k < imageArray.size(); ++k) {
    const engine::GameObject* go = imageArray[k].get();
    auto* animator = go != nullptr ? go->GetComponent<engine::Animator>() : nullptr;
    if (animator == nullptr) continue;
    if (static_cast<int>(k) == index) {
      if (!animator->enabled()) animator->SetEnabled(true);
    } else {
      animator->SetEnabled(false);
    }
  }
}

// StartPlayEffect is virtual: derived pieces replace the coroutine and keep this entry point.
void GroupSingleItem::PlayEffect() { StartCoroutine(StartPlayEffect()); }

void GroupSingleItem::DealImageFadeIn() {
  for (engine::SpriteRenderer* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
    sprite->SetColor({1, 1, 1, 0});
    tween::DOFade(*sprite, 1.0f, fadeInTime);
  }
}

engine::Routine GroupSingleItem::StartPlayEffect() {
  // With notHide the plain picture is not hidden at this step.
  if (!notHide) {
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
  }
  HideLooks();
  if (engine::Animator* animator = effectAnimator.get()) animator->SetEnabled(true);
  if (audioSource) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect(audioSource->name, false, 1.0f);
  }
  if (!isEffectAlwayShow) ShowImage(selectImage, false);
  if (engine::GameObject* shown = effect.get()) shown->SetActive(true);
  engine::Handle<engine::Animator> timing = effectAnimator;
  // Without an effect animator, the first look's animator supplies the waiting time only. It stays
  // in the local handle, so it is not switched on or off here.
  if (timing.get() == nullptr) {
    ShowImage(selectImage, false);
    timing = FirstLookAnimator();
  }
  if (isFadeIn) {
    DealImageFadeIn();
    co_await engine::WaitForSeconds{fadeInTime};
  } else {
    co_await engine::WaitForSeconds{StateLength(timing.get())};
  }
  // A piece whose effect stays visible stops here: its animator and effect object stay on, and no
  // finish is reported.
  if (isEffectAlwayShow) co_return;
  if (engine::Animator* animator = effectAnimator.get()) animator->SetEnabled(false);
  if (engine::GameObject* look = selectImage >= 0 ? Look(selectImage) : nullptr) look->SetActive(true);
  if (engine::GameObject* shown = effect.get()) shown->SetActive(false);
  if (isNotHideSelectedImage) {
    ShowWithNotHide(selectImage);
  } else {
    ShowImage(selectImage, false);
  }
  // Reported last, when the effect is hidden and the final picture is in place.
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
