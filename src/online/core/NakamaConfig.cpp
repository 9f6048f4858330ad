// The game's connection settings.
#include "online/core/NakamaConfig.h"

#include <optional>

#include "engine/system/Settings.h"

namespace game {

NakamaConfig NakamaConfig::GetDefault() {
  NakamaConfig config;
  config.scheme = engine::Settings::Get("nakama.scheme").value_or("https");
  config.host = engine::Settings::Get("nakama.host").value_or(config.host);
  config.port = 7350;
  if (const std::optional<std::string> port = engine::Settings::Get("nakama.port")) {
    try {
      const int value = std::stoi(*port);
      if (value > 0 && value < 65536) config.port = value;
    } catch (const std::exception&) {
      // An unreadable port keeps the server's usual one.
    }
  }
  config.serverKey = engine::Settings::Get("nakama.serverKey").value_or(std::string());
  config.autoSyncEnabled = true;
  config.maxRetryAttempts = 3;
  config.retryDelaySeconds = 2;
  // Off in the shipped settings; a developer turns the online layer's verbose lines on here.
  config.debugLogging = engine::Settings::Get("nakama.debugLogging").value_or("false") == "true";
  config.ClientVersion = "1.072";
  return config;
}

}  // namespace game
