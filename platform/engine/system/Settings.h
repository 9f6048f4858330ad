// Configuration values (keys, passwords, server address): flag > environment > settings file >
// the defaults in resources "Settings/Defaults.json". Values are never written to the log.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  static std::optional<std::string> Get(std::string_view key);

  // A value given on the command line (--set KEY=VALUE).
  static void SetFlag(std::string key, std::string value);
  // Larger settings files are refused (a settings file is a few lines).
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

  // The settings file (--settings FILE): one JSON object of strings, numbers or booleans.
  // Replaces an earlier file; a missing, malformed or too large file, or a folder, is logged
  // and false.
  static bool LoadFile(const std::filesystem::path& file);
  // "GILDMERE_" + the key upper-cased, other characters than letters and digits as '_'.
  static std::string EnvironmentName(std::string_view key);

  // Forgets flags and the file; the defaults are read again on next use.
  static void Reset();
};

}  // namespace engine
