// The selectable item with one build animation.
#include "castle/items/ItemSelectSingleAnim.h"

#include "castle/scene/CastleStory.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Waits.h"

namespace game {

// Lets the player preview variants, then waits for the choice and a delay before running
// effectAnimator for the length of its current state. PlayEffect opens the choice before starting
// the coroutine, whose wait is given isBuildFinish, the flag FinishBuild sets.
void ItemSelectSingleAnim::ShowImage(int index) { ShowWholeVariant(index, selectShowTweener); }

void ItemSelectSingleAnim::SelectShowImage(int index, bool notShowSelectAnim) {
  if (PreviewWholeVariant(index, notShowSelectAnim, selectShowTweener)) RunSelectAnimation(index);
}

void ItemSelectSingleAnim::PlayEffect(float roleAnimWaitEffectTime) {
  StartChoice(isBuildFinish);
  StartCoroutine(BuildThenEffect(roleAnimWaitEffectTime));
}

engine::Routine ItemSelectSingleAnim::BuildThenEffect(float roleAnimWaitEffectTime) {
  co_await ChoiceThenDelay(isBuildFinish, roleAnimWaitEffectTime);
  if (engine::GameObject* variant = Variant(selectImage)) variant->SetActive(true);
  if (engine::Animator* animator = effectAnimator.get()) animator->SetEnabled(true);
  // Worked out before the co_await: GCC 12 evaluates a conditional inside one on both sides.
  float effectLength = 0.0f;
  // The length is read after the animator is enabled. With no animator it stays 0, so the step
  // still goes on to show the variant and report.
  if (const engine::Animator* timing = effectAnimator.get()) effectLength = timing->GetCurrentAnimatorStateInfo(0).length;
  co_await engine::WaitForSeconds{effectLength};
  if (engine::Animator* animator = effectAnimator.get()) animator->SetEnabled(false);
  ActiveSelectObject(selectImage);
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
