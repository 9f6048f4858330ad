// The publisher sign-on section of the server's game data.
#pragma once

namespace game {

struct QemraSSOConfig {
  // On: the global chat, the lucky draw and tournaments first need the game account linked to
  // the publisher's account.
  bool is_active = true;
};

}  // namespace game
