// A castle item whose build lets the player choose one of its sprite variants: the choice
// pulses on the item while it is previewed and shows plainly once confirmed; the build places
// an effect on every sprite of the chosen variant.
#pragma once

#include "castle/items/ItemAnim.h"
#include "tween/Tweener.h"

namespace game {

class ItemSelect : public ItemAnim {
 public:
  bool isBuildFinish = false;
  tween::TweenerPtr selectShowTweener;

  void OnCreated() override { buileType = BuildType::Select; }
  void PlayEffect(float roleAnimWaitEffectTime) override;
  engine::Routine WaitForChangeImage() override;
  void ShowImage(int index) override;
  void SelectShowImage(int index, bool notShowSelectAnim) override;
  void FinishBuild() override;

 private:
  void KillPulse();
  engine::Routine BuildThenEffect(float roleAnimWaitEffectTime);
};

}  // namespace game
