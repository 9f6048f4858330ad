// A group piece drawn as an animated mesh: its build effect puts the item's chosen texture on
// the mesh and plays the piece's one animation clip.
#pragma once

#include "castle/items/GroupSingleItem.h"
#include "castle/items/ItemLooks.h"
#include "engine/animation/Animation.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

class GroupSingleSelectAnimation : public GroupSingleItem {
 public:
  engine::Handle<engine::Animation> anim;
  engine::Handle<engine::SkinnedMeshRenderer> render;
  LookList changeTextureMeshArray1;

  void Enter(int index, bool isSelect) override;
  engine::Routine StartPlayEffect() override;
};

}  // namespace game
