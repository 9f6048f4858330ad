// A row of the story music table, also the music request a story or idle step hands to the
// audio service.
#pragma once

#include <string>

#include "core/config/SoundPlayback.h"

namespace game {

struct MusicConfigData : SoundPlayback {
  std::string Key;
  std::string MusicName;
};

}  // namespace game
