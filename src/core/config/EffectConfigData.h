// A row of the story effect table, also the effect request a story or idle step hands to the
// audio service.
#pragma once

#include <string>

#include "core/config/SoundPlayback.h"

namespace game {

struct EffectConfigData : SoundPlayback {
  std::string Key;
  std::string EffectName;
};

}  // namespace game
