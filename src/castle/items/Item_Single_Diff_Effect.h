// A group piece that plays its own effect object over its chosen look; the effect takes the
// piece's look lists (SingleChangeTexture) and reports nothing.
#pragma once

#include "castle/items/GroupSingleItem.h"
#include "castle/items/ItemLooks.h"
#include "engine/math/Vector3.h"

namespace game {

class Item_Single_Diff_Effect : public GroupSingleItem {
 public:
  LookList changeTextureImageArray1;
  LookList changeTextureMeshArray1;
  engine::Vector3 effectPositionOffset{0, 0, 0};

  void Enter(int index, bool isSelect) override;
  engine::Routine StartPlayEffect() override;
};

}  // namespace game
