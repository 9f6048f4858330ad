// A selectable wall made of strips (the item's direct children): each look gives every strip
// its own sprite, and the build places an effect on every sprite of every strip in turn.
#pragma once

#include <vector>

#include "castle/items/ChangeSpriteArray.h"
#include "castle/items/ChangeWallSpriteArray.h"
#include "castle/items/ItemAnim.h"
#include "tween/Tweener.h"

namespace game {

class ItemChangeWallPaper : public ItemAnim {
 public:
  std::vector<std::string> effectArray;
  std::vector<ChangeSpriteArray> changeSpriteArray;
  std::vector<ChangeWallSpriteArray> changeSpriteArray1;
  std::vector<engine::Vector3> positionOffsetArray;
  float singleEffectWaitTime = 0;
  bool isLinkShow = false;
  bool isFlip = false;
  float delayTime = 0;
  std::vector<bool> animFinishCondition;
  bool isBuildFinish = false;
  std::vector<engine::Handle<engine::GameObject>> creatEffectArray;
  std::vector<tween::TweenerPtr> selectShowTweener;

  void OnCreated() override { buileType = BuildType::Select; }
  void DealItemUnlock() override;
  void PlayEffect(float roleAnimWaitEffectTime) override;
  void ShowImage(int index) override;
  void SelectShowImage(int index, bool notShowSelectAnim) override;
  void FinishBuild() override { isBuildFinish = true; }

  void FinishOneAni();

 private:
  // The active sprites of strip c and its parts.
  std::vector<engine::SpriteRenderer*> StripSprites(int c) const;
  // Every strip shows its sprite k of its look list (0 the plain look).
  void ShowStrips(int k, bool pulse);
  engine::Routine BuildThenEffect(float roleAnimWaitEffectTime);
  engine::Routine Effect();
};

}  // namespace game
