// Hiding and showing the castle characters all at once.
#include "roles/RoleManager.h"

#include "engine/GameObject.h"

namespace game {

void RoleManager::Awake() {
  instance = this;
  // The general dialogs hide and show the characters through this.
  RoleView::SetProvider([]() -> RoleView* { return RoleManager::Instance(); });
}

void RoleManager::HideAllRoles() {
  for (auto& [type, role] : roleDictionary) {
    if (role) role->gameObject().SetActive(false);
  }
}

void RoleManager::ShowAllRoles() {
  for (auto& [type, role] : roleDictionary) {
    if (!role) continue;
    role->gameObject().SetActive(true);
    role->isIdleActionFinish = true;
  }
}

}  // namespace game
