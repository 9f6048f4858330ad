// The item built by one animation.
#include "castle/items/ItemSingleAnim.h"

#include "castle/scene/CastleStory.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Waits.h"

namespace game {

void ItemSingleAnim::PlayEffect(float roleAnimWaitEffectTime) { StartCoroutine(BuildEffect(roleAnimWaitEffectTime)); }

engine::Routine ItemSingleAnim::BuildEffect(float roleAnimWaitEffectTime) {
  CastleStory::InsertRoleAction();
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
  if (engine::GameObject* first = imageArray.empty() ? nullptr : imageArray.front().get()) first->SetActive(true);
  if (engine::Animator* animator = effectAnimator.get()) animator->SetEnabled(true);
  // Worked out before the co_await: GCC 12 evaluates a conditional inside one on both sides.
  float effectLength = 0.0f;
  if (const engine::Animator* timing = effectAnimator.get()) effectLength = timing->GetCurrentAnimatorStateInfo(0).length;
  co_await engine::WaitForSeconds{effectLength};
  CastleStory::ReportItemAniFinish();
  if (engine::Animator* animator = effectAnimator.get()) animator->SetEnabled(false);
}

}  // namespace game
