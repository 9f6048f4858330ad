// A selectable sprite item with an effect of its own for each variant, placed at that
// variant's offset; its select animation may run on the variants' holders instead.
#pragma once

#include <string>
#include <vector>

#include "castle/items/ItemAnim.h"

namespace engine {
class Animator;
}

namespace game {

class ItemSelectWithDiffEffect : public ItemAnim {
 public:
  std::vector<engine::Vector3> positionOffset;
  std::vector<std::string> effectArray;
  bool isSpecialLocateAnim = false;
  bool isBuildFinish = false;
  std::vector<tween::TweenerPtr> selectShowTweener;

  void OnCreated() override { buileType = BuildType::Select; }
  void PlayEffect(float roleAnimWaitEffectTime) override;
  void ShowImage(int index) override;
  void SelectShowImage(int index, bool notShowSelectAnim) override;
  void FinishBuild() override { isBuildFinish = true; }

 private:
  static engine::Animator* HolderAnimator(const engine::GameObject* variant);
  engine::Routine BuildThenEffect(float roleAnimWaitEffectTime);
};

}  // namespace game
