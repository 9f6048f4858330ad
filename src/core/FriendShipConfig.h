// The friendship section of the server's game data.
#pragma once

#include <cstdint>

namespace game {

struct FriendShipConfig {
  int32_t RequestPrice = 0;  // coins of a friend request
};

}  // namespace game
