// The scene managers' shared behaviour.
#include "dialogs/BaseSceneManager.h"

#include "dialogs/BaseUIManager.h"

namespace game {

// Hides a scene's display and its characters through handles that may be empty, in which case
// nothing happens.
void BaseSceneManager::HideUI() {
  if (BaseUIManager* ui = sceneUI.get()) ui->HideUI();
}

void BaseSceneManager::HideRoles() {
  if (engine::GameObject* roles = roleNode.get()) roles->SetActive(false);
}

void BaseSceneManager::OnDisable() { HideUI(); }

}  // namespace game
