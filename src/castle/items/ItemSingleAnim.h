// A castle item built without a choice whose build plays one animator state on its new look.
#pragma once

#include "castle/items/ItemAnim.h"
#include "engine/animation/Animator.h"

namespace game {

class ItemSingleAnim : public ItemAnim {
 public:
  engine::Handle<engine::Animator> effectAnimator;

  void PlayEffect(float roleAnimWaitEffectTime) override;

 private:
  engine::Routine BuildEffect(float roleAnimWaitEffectTime);
};

}  // namespace game
