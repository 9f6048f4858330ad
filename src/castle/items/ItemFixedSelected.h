// A selectable sprite item whose build plays a fixed effect object and animator over the
// chosen variant; every part of a previewed variant pulses.
#pragma once

#include <vector>

#include "castle/items/ItemAnim.h"
#include "engine/animation/Animator.h"

namespace game {

class ItemFixedSelected : public ItemAnim {
 public:
  engine::Handle<engine::GameObject> effect;
  engine::Handle<engine::Animator> effectAnimator;
  bool isBuildFinish = false;
  std::vector<tween::TweenerPtr> selectShowTweener;

  void OnCreated() override { buileType = BuildType::Select; }
  void PlayEffect(float roleAnimWaitEffectTime) override;
  engine::Routine WaitForChangeImage() override;
  void ShowImage(int index) override;
  void SelectShowImage(int index, bool notShowSelectAnim) override;
  void FinishBuild() override { isBuildFinish = true; }

 private:
  engine::Routine BuildThenEffect(float roleAnimWaitEffectTime);
};

}  // namespace game
