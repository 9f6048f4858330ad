// The sound effect a story's audio step names; scripts write the member name.
#pragma once

#include <cstdint>

namespace game {

enum class EffectClip : int32_t { sound_knock = 0, sound_horn = 1, sound_cat = 2 };

}  // namespace game
