// An effect placed over an item that takes on the item's chosen look before it plays: its
// sprites and mesh textures switch to the chosen variant, and once its animations have run
// to their end it tells the item (when asked to).
#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Transform;
}

namespace game {

class ItemAnim;

class ChangeTexture : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Animator>> childrenAni;
  std::vector<engine::Handle<engine::MeshRenderer>> meshRenderer1;
  std::vector<engine::Handle<engine::MeshRenderer>> meshRenderer2;
  std::vector<engine::Handle<engine::SpriteRenderer>> childrenSprite1;
  std::vector<engine::Handle<engine::SpriteRenderer>> childrenSprite2;
  bool isSend = false;
  bool finishSendPlot = false;
  float timer = 0;
  float time_ = 0.1f;
  engine::Handle<ItemAnim> currItemAnim;

  virtual void Enter(engine::Transform& tempTransform, bool isFinishSend);

  // True when every animator's current state has played through once (an empty list too).
  static bool AnimationsEnded(const std::vector<engine::Handle<engine::Animator>>& animators);
  // Every animator under the object, itself included.
  static std::vector<engine::Handle<engine::Animator>> CollectAnimators(const engine::GameObject& root);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
