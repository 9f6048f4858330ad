// The texture-change effect of a single-effect group piece: it takes the piece's first look
// lists and never reports an end.
#pragma once

#include "castle/items/ChangeTexture.h"

namespace game {

class Item_Single_Diff_Effect;

class SingleChangeTexture : public ChangeTexture {
 public:
  engine::Handle<Item_Single_Diff_Effect> currSingleItemAnim;

  void Enter(engine::Transform& tempTransform, bool isFinishSend) override;

 protected:
  void Update() override {}
};

}  // namespace game
