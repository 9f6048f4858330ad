// The selectable item with an effect per variant.
#include "castle/items/ItemSelectWithDiffEffect.h"

#include "castle/scene/CastleStory.h"
#include "castle/items/ItemLooks.h"
#include "engine/animation/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

// Previews the variants and builds the chosen one with an effect from its own slot in effectArray.
// The animators on the variants' parents serve the special previews: SelectShowImage runs the
// chosen one, and ShowImage switches off those of the other variants. PlayEffect opens the choice
// and starts BuildThenEffect, which creates the effect, waits for isAnimFinish and then reports to
// the story.
engine::Animator* ItemSelectWithDiffEffect::HolderAnimator(const engine::GameObject* variant) {
  const engine::Transform* holder = variant != nullptr ? variant->transform().parent() : nullptr;
  return holder != nullptr ? holder->gameObject().GetComponent<engine::Animator>() : nullptr;
}

// Index -1 brings back the plain look. An index without a variant leaves the looks as they are,
// but the preview tweens are still killed and the effect object is still destroyed.
void ItemSelectWithDiffEffect::ShowImage(int index) {
  ItemLooks::KillAll(selectShowTweener);
  if (index == -1) {
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(true);
    SetVariantsActive(false);
  } else if (engine::GameObject* variant = Variant(index)) {
    WhitenVariant(index, nullptr);
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
    for (const auto& handle : imageArray) {
      engine::GameObject* other = handle.get();
      if (other == nullptr || other == variant) continue;
      other->SetActive(false);
      if (engine::Transform* holder = other->transform().parent()) holder->gameObject().SetActive(true);
      if (engine::Animator* animator = HolderAnimator(other); animator != nullptr && animator->enabled()) {
        animator->SetEnabled(false);
      }
    }
    variant->SetActive(true);
  }
  if (engine::GameObject* effect = effectGameObject.get()) engine::Object::Destroy(effect);
}

void ItemSelectWithDiffEffect::SelectShowImage(int index, bool notShowSelectAnim) {
  if (!PreviewWholeVariant(index, notShowSelectAnim, selectShowTweener)) return;
  if (!isSpecialLocateAnim) {
    RunSelectAnimation(index);
    return;
  }
  for (std::size_t k = 0; k < imageArray.size(); ++k) {
    engine::Animator* animator = HolderAnimator(imageArray[k].get());
    if (animator == nullptr) continue;
    if (static_cast<int>(k) != index) {
      animator->SetEnabled(false);
    } else if (!animator->enabled()) {
      // A newly enabled animator replays its current state from time 0. One that is already
      // running is left alone, so choosing the same variant again does not restart its preview.
      animator->SetEnabled(true);
      animator->Play(animator->GetCurrentAnimatorStateInfo(0).name, 0, 0.0f);
    }
  }
}

void ItemSelectWithDiffEffect::PlayEffect(float roleAnimWaitEffectTime) {
  StartChoice(isBuildFinish);
  StartCoroutine(BuildThenEffect(roleAnimWaitEffectTime));
}

engine::Routine ItemSelectWithDiffEffect::BuildThenEffect(float roleAnimWaitEffectTime) {
  co_await ChoiceThenDelay(isBuildFinish, roleAnimWaitEffectTime);
  // Cleared before the effect exists, so an end left over from an earlier build cannot satisfy the
  // wait below.
  isAnimFinish = false;
  const engine::GameObject* variant = Variant(selectImage);
  bool reports = false;
  if (variant != nullptr && variant->GetComponent<engine::SpriteRenderer>() != nullptr) {
    const std::size_t k = static_cast<std::size_t>(selectImage);
    const std::string path = k < effectArray.size() ? effectArray[k] : std::string();
    // The lists may be shorter than the variants: with two offsets, choice 2 gets a zero offset
    // and sits exactly on its variant.
    const engine::Vector3 offset = k < positionOffset.size() ? positionOffset[k] : engine::Vector3{};
    if (engine::GameObject* effect = ItemLooks::CreateEffect(path, transform())) {
      effect->transform().SetLocalPosition(variant->transform().localPosition() + offset);
      effectGameObject = effect;
      reports = HandEffectTheItem(*effect, true);
    }
  }
  // The wait below has no time limit, so a build without a reporting effect has to be ended here.
  EndAtOnceUnless(reports);
  co_await engine::WaitUntil{[this] { return isAnimFinish; }};
  if (isImageAfterEffectShow) ShowImage(selectImage);
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
