// The effect a wallpaper item places on one sprite of a strip: it takes the strip's chosen
// sprites, drawing order and mirroring before it plays and tells the item once its
// animations have ended.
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

class ItemChangeWallPaper;

class WallPaperEffectChange : public engine::Component {
 public:
  std::vector<engine::Handle<engine::MeshRenderer>> meshRenderer1;
  std::vector<engine::Handle<engine::MeshRenderer>> meshRenderer2;
  std::vector<engine::Handle<engine::SpriteRenderer>> spriteArray;
  std::vector<engine::Handle<engine::SpriteRenderer>> spriteArray2;
  engine::Handle<engine::SpriteMask> mask;
  bool isFlip = false;
  float timer = 0;
  float time_ = 0.1f;
  float waitTime = 0.25f;
  bool isSend = false;
  std::vector<engine::Handle<engine::Animator>> childrenAni;
  bool isAnimFinishSend = false;
  bool isFinish = false;
  engine::Handle<ItemChangeWallPaper> currItemAnim;

  void Enter(engine::Transform& tempTransform, int count, int index);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
