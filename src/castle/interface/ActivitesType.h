// The kinds of timed activity.
#pragma once

#include <cstdint>

namespace game {

enum class ActivitesType : int32_t {
  KittyBank = 0,
  Sale = 1,
  DailyBonues = 2,
  Combo = 3,
};

}  // namespace game
