// Scene displays: their place under "UI" and their visibility.
#include "dialogs/BaseUIManager.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace game {

// Shows and hides a scene display as a whole and, on waking, moves it under the "UI" object.
void BaseUIManager::ShowUI() { gameObject().SetActive(true); }

void BaseUIManager::HideUI() { gameObject().SetActive(false); }

void BaseUIManager::Awake() {
  if (engine::GameObject* ui = engine::GameObject::Find("UI")) {
    // No move when this object is "UI" itself or holds it, since either would make a cycle in the
    // tree.
    if (&ui->transform() != &transform() && !ui->transform().IsChildOf(transform())) {
      transform().SetParent(&ui->transform());
    }
  }
  // Set after the move, so the values count from the final parent.
  transform().SetLocalScale({1, 1, 1});
  transform().SetLocalPosition({0, 0, 1});
  gameObject().SetActive(true);
  AddButtonSounds(gameObject());
}

}  // namespace game
