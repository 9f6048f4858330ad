// Stored settings: small typed values by key, kept in "prefs.json" in the data folder and
// written only by an explicit Save.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  // A key holding another type reads as the default.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Replaces the file atomically (mode 0600). False, with a log line, when it could not be
  // written; the file on disk then keeps its earlier content.
  static bool Save();

  // Forgets what is in memory; the next use reads the file again (a restart, for tests).
  static void Reload();
};

}  // namespace engine
