// The game server's configuration record; here only what start-up reads: the client's own
// version and the verbose-logging switch.
#pragma once

#include <string>

namespace game {

struct NakamaConfig {
  // The version the boot sequence compares with the server's app versions.
  std::string ClientVersion = "1.072";
  // Verbose lines of the online services.
  bool debugLogging = false;

  // A new record with its defaults.
  static NakamaConfig GetDefault() { return NakamaConfig{}; }
};

}  // namespace game
