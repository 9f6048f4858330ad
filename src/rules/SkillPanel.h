// The skill panel: it hides itself at the player's first touch.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class SkillPanel : public engine::Component {
 protected:
  void Update() override;
};

}  // namespace game
