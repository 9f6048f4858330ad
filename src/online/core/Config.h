// The server's game-data document; the defaults stand until the online layer stores the
// server's own after a fetch.
#pragma once

#include <optional>

#include "online/core/ChatBotConfig.h"
#include "online/core/FriendShipConfig.h"
#include "online/core/QemraSSOConfig.h"

namespace game {

struct Config {
  std::optional<FriendShipConfig> FriendShip;
  std::optional<ChatBotConfig> ChatBot = ChatBotConfig{};
  std::optional<QemraSSOConfig> QemraSSO = QemraSSOConfig{};
};

}  // namespace game
