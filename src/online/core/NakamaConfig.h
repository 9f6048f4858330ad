// The connection settings of the game server, always built in code. The address and the server
// key are settings (never logged); the rest are fixed values of the build.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct NakamaConfig {
  std::string scheme = "http";
  std::string host = "127.0.0.1";
  int32_t port = 7350;
  std::string serverKey = "plainvalve";
  bool autoSyncEnabled = true;
  int32_t maxRetryAttempts = 3;
  float retryDelaySeconds = 2;
  // Verbose lines of every online service (the setting "nakama.debugLogging", off by default).
  bool debugLogging = false;
  // The session variable "client_version" and the boot sequence's app-version check.
  std::string ClientVersion = "1.0.0";

  // A new record with the game's values: "nakama.host" and "nakama.serverKey" from the settings
  // ("nakama.scheme" and "nakama.port" too, so a local server can be used).
  static NakamaConfig GetDefault();

  bool operator==(const NakamaConfig&) const = default;
};

}  // namespace game
