// The skill panel.
#include "rules/SkillPanel.h"

#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"

namespace game {

void SkillPanel::Update() {
  if (engine::Input::GetMouseButtonDown(0)) gameObject().SetActive(false);
}

}  // namespace game
