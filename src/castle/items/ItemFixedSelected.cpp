// The selectable item with a fixed build effect.
#include "castle/items/ItemFixedSelected.h"

#include "castle/scene/CastleStory.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Waits.h"

namespace game {

// Previews whole variants, and on build plays one fixed effect object and animator over the chosen
// one. PlayEffect opens the choice and starts BuildThenEffect, which waits for the choice and the
// role delay, shows effect and variant together, and lets the animator's state set the duration.
// WaitForChangeImage then settles the final look and reports to CastleStory.
void ItemFixedSelected::ShowImage(int index) { ShowWholeVariant(index, selectShowTweener); }

void ItemFixedSelected::SelectShowImage(int index, bool notShowSelectAnim) {
  if (PreviewWholeVariant(index, notShowSelectAnim, selectShowTweener)) RunSelectAnimation(index);
}

void ItemFixedSelected::PlayEffect(float roleAnimWaitEffectTime) {
  StartChoice(isBuildFinish);
  StartCoroutine(BuildThenEffect(roleAnimWaitEffectTime));
}

engine::Routine ItemFixedSelected::BuildThenEffect(float roleAnimWaitEffectTime) {
  co_await ChoiceThenDelay(isBuildFinish, roleAnimWaitEffectTime);
  if (engine::Animator* animator = effectAnimator.get()) animator->SetEnabled(true);
  if (engine::GameObject* shown = effect.get()) shown->SetActive(true);
  if (engine::GameObject* variant = Variant(selectImage)) variant->SetActive(true);
  // Worked out before the co_await: GCC 12 evaluates a conditional inside one on both sides.
  float effectLength = 0.0f;
  // Read after the animator is enabled, from the current state of layer 0. Without an animator the
  // length stays 0 and the effect is hidden again almost at once.
  if (const engine::Animator* timing = effectAnimator.get()) effectLength = timing->GetCurrentAnimatorStateInfo(0).length;
  co_await engine::WaitForSeconds{effectLength};
  FinishAnim();
  if (engine::GameObject* shown = effect.get()) shown->SetActive(false);
  co_await WaitForChangeImage();
}

engine::Routine ItemFixedSelected::WaitForChangeImage() {
  // The look is settled and the finish reported only once isAnimFinish holds, so the story cannot
  // move on earlier.
  co_await engine::WaitUntil{[this] { return isAnimFinish; }};
  ActiveSelectObject(selectImage);
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
