// The tagged logging facade: "<tag> <message>", cut to 5000 characters, arguments inserted,
// handed to DebugUtils.Log as a debug line (so nothing is written). A log call never throws.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log/DebugUtils.h"
#include "engine/system/Debug.h"

namespace game {

class LogManager {
 public:
  using Arguments = std::vector<std::string>;

  // In UTF-16 units, as the line's readers count them.
  static constexpr std::size_t kMaxMessageLength = 5000;

  static bool Enabled() { return _enabled; }
  static void SetEnabled(bool value) { _enabled = value; }
  static bool LogToConsole() { return _logToConsole; }
  static void SetLogToConsole(bool value) { _logToConsole = value; }

  // Sets the logger up once: its carrier object "[ LOG MANAGER ]", kept across scene loads.
  // Main thread.
  static void Init();

  // No arguments: the message as it is; with arguments (even none): "{0}", "{1}"... filled in.
  // `type` is not used.
  static void Log(std::string_view message, const std::optional<Arguments>& arguments = std::nullopt,
                  engine::LogType type = engine::LogType::Log);

  template <class... Args>
  static void Debug(std::string_view tag, std::string_view message, const Args&... arguments) {
    LogTagged(tag, message, arguments...);
  }
  template <class... Args>
  static void Error(std::string_view tag, std::string_view message, const Args&... arguments) {
    LogTagged(tag, message, arguments...);
  }
  template <class... Args>
  static void Warning(std::string_view tag, std::string_view message, const Args&... arguments) {
    LogTagged(tag, message, arguments...);
  }

  static void EnableNativeLogs();
  static void SetAutoSaveInterval(int interval_ms);

  // The line Log hands on: the message cut to kMaxMessageLength, then the arguments inserted;
  // the cut message itself when they do not fit its placeholders.
  static std::string LineFor(std::string_view message, const std::optional<Arguments>& arguments);

  static bool HasInstance();
  // Forgets the instance (a fresh engine, in tests); the switches go back on.
  static void Reset();

  // Marks that the logger was set up.
  LogManager();

 private:
  // The three tagged forms do the same.
  template <class... Args>
  static void LogTagged(std::string_view tag, std::string_view message, const Args&... arguments) noexcept {
    try {
      Log(Join(tag, message), Arguments{DebugUtils::TextOf(arguments)...});
    } catch (...) {
      // Building the line failed (out of memory); the line is dropped anyway.
    }
  }
  static std::string Join(std::string_view tag, std::string_view message);
  // Under _locker.
  static void CreateInstance();

  static inline std::unique_ptr<LogManager> _instance;
  static inline std::atomic<bool> _enabled{true};
  static inline std::atomic<bool> _logToConsole{true};
  static inline std::recursive_mutex _locker;
};

}  // namespace game
