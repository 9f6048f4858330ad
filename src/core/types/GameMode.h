// The mode of the running or next level.
#pragma once

#include <cstdint>

namespace game {

enum class GameMode : int32_t {
  Normal = 0,
  Tournament = 1,
};

}  // namespace game
