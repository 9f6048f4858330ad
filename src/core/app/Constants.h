// Clock ticks per second, as the notification scheduler divides tick counts.
#pragma once

#include <cstdint>

namespace game {

class Constants {
 public:
  static constexpr int32_t TicksToSeconds = 10'000'000;
};

}  // namespace game
