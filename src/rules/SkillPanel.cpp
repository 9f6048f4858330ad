// The skill panel.
#include "rules/SkillPanel.h"

#include "engine/GameObject.h"
#include "engine/Input.h"

namespace game {

void SkillPanel::Update() {
  if (engine::Input::GetMouseButtonDown(0)) gameObject().SetActive(false);
}

}  // namespace game
