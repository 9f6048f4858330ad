// The server's game-data document; the defaults stand until the online layer stores the
// server's own after a fetch.
#pragma once

#include <optional>

#include "online/core/FriendShipConfig.h"

namespace game {

struct Config {
  std::optional<FriendShipConfig> FriendShip;
};

}  // namespace game
