// Clock ticks per second, for turning tick counts into the record's whole-second stamps.
#pragma once

#include <cstdint>

namespace game {

class SystemConfig {
 public:
  static constexpr int64_t TickToSecnd = 10'000'000;
};

}  // namespace game
