// Base of the per-scene managers (castle, game and story director): the scene's display, the
// holder of its characters, and the lifecycle hooks the derived managers fill in.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class BaseUIManager;

class BaseSceneManager : public engine::Component {
 public:
  // The scene's interface manager; may be empty.
  engine::Handle<BaseUIManager> sceneUI;
  // The object that holds the scene's characters; may be empty.
  engine::Handle<engine::GameObject> roleNode;

  // Hides the scene's display, when there is one.
  void HideUI();
  // Deactivates the characters' holder, when there is one.
  void HideRoles();

 protected:
  // Empty here, except that going disabled hides the display.
  void Awake() override {}
  void Start() override {}
  void OnEnable() override {}
  void OnDisable() override;
  void OnApplicationPause(bool paused) override { (void)paused; }
  void OnApplicationQuit() override {}
};

}  // namespace game
