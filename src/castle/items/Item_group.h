// A castle item made of pieces that is built without a choice: the pieces play their build
// effects one after another.
#pragma once

#include "castle/items/GroupPieces.h"
#include "castle/items/ItemAnim.h"

namespace game {

class Item_group : public ItemAnim {
 public:
  GroupItems groupItems;
  float itemPerWaitTime = 0.5f;
  float totalWaitTime = 2;

  void DealItemUnlock() override;
  void PlayEffect(float roleAnimWaitEffectTime) override;

 private:
  engine::Routine BuildEffect(float roleAnimWaitEffectTime);
};

}  // namespace game
