// A selectable sprite item whose build plays one animator state on the chosen variant.
#pragma once

#include <vector>

#include "castle/items/ItemAnim.h"
#include "engine/animation/Animator.h"

namespace game {

class ItemSelectSingleAnim : public ItemAnim {
 public:
  bool isBuildFinish = false;
  engine::Handle<engine::Animator> effectAnimator;
  std::vector<tween::TweenerPtr> selectShowTweener;

  void OnCreated() override { buileType = BuildType::Select; }
  void PlayEffect(float roleAnimWaitEffectTime) override;
  void ShowImage(int index) override;
  void SelectShowImage(int index, bool notShowSelectAnim) override;
  void FinishBuild() override { isBuildFinish = true; }

 private:
  engine::Routine BuildThenEffect(float roleAnimWaitEffectTime);
};

}  // namespace game
