// The level report of the analytics adapter: the level reached, as a resource event.
#pragma once

#include <cstdint>

namespace game {

class GA {
 public:
  // A resource event: source, currency "level", the level as the amount, no item type or id.
  // A new player record reports level 1 so.
  static void SetUserLevel(int32_t level);
  // Reports nothing: purchases are reported by the store's own events.
  static void Pay(double /*cash*/, int32_t /*source*/, int32_t /*coin*/) {}
};

}  // namespace game
