// The effect a tile item places on one changed cell: it takes the chosen look and drawing
// order before it plays and tells the item once its animations have ended.
#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Transform;
}

namespace game {

class ItemTileChange;

class TileEffectChangeTexture : public engine::Component {
 public:
  std::vector<engine::Handle<engine::MeshRenderer>> meshRenderer1;
  std::vector<engine::Handle<engine::MeshRenderer>> meshRenderer2;
  std::vector<engine::Handle<engine::SpriteRenderer>> spriteArray;
  engine::Handle<engine::SpriteMask> mask;
  float timer = 0;
  float time_ = 0.1f;
  float waitTime = 0.25f;
  bool isSend = false;
  std::vector<engine::Handle<engine::Animator>> childrenAni;
  bool isAnimFinishSend = false;
  bool isFinish = false;
  engine::Handle<ItemTileChange> currItemAnim;

  void Enter(engine::Transform& tempTransform, int count, int index);

  // Sets the sprite renderers' look and order and fits the mask's range around them.
  static void ApplySprites(const std::vector<engine::Handle<engine::SpriteRenderer>>& renderers,
                           const std::optional<engine::SpriteRef>& sprite, int count, engine::SpriteMask* mask);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
