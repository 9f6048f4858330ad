// A castle item built without a choice that fades in and then plays its motion script.
#pragma once

#include <string>

#include "castle/items/ItemDesignAnim.h"

namespace game {

class ItemFadeIn : public ItemAnim {
 public:
  std::string animStep{ItemDesignAnim::kDefaultAnimStep};
  float fadeInTime = 1.5f;

  void PlayEffect(float roleAnimWaitEffectTime) override;

 private:
  engine::Routine BuildEffect(float roleAnimWaitEffectTime);
};

}  // namespace game
