// One speech-bubble request of an idle conversation: the text key drawn for the entry and the
// character who speaks it.
#pragma once

#include <string>

#include "core/types/RoleType.h"

namespace game {

struct IdleBubbleConfigData {
  std::string Key;
  RoleType roleType = RoleType::None;
};

}  // namespace game
