// The AI chat companion's section of the server's game data.
#pragma once

namespace game {

struct ChatBotConfig {
  // The companion can be opened only while this is on.
  bool is_active = false;
};

}  // namespace game
