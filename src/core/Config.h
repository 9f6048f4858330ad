// The server's game-data document; the defaults stand until the online layer stores the
// server's own after a fetch.
#pragma once

#include <optional>

#include "core/ChatBotConfig.h"
#include "core/FriendShipConfig.h"
#include "core/QemraSSOConfig.h"

namespace game {

struct Config {
  std::optional<FriendShipConfig> FriendShip;
  std::optional<ChatBotConfig> ChatBot = ChatBotConfig{};
  std::optional<QemraSSOConfig> QemraSSO = QemraSSOConfig{};
};

}  // namespace game
