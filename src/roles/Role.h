// A castle character; here only what the role manager's hide and show need.
#pragma once

#include "engine/Component.h"
#include "core/RoleType.h"

namespace game {

class Role : public engine::Component {
 public:
  RoleType roleType = RoleType::None;
  // True when the current idle action is over, so the idle cycle starts again with its full wait.
  bool isIdleActionFinish = false;
};

}  // namespace game
