// The game's logging facade, one category per line, and the crash-report hook: every log line
// of the app comes to the main thread, errors go to the on-screen log window and exceptions
// become crash reports, at most one per 30 s.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>

#include "core/log/DebugType.h"
#include "engine/system/Debug.h"

namespace engine {
class GameObject;
}

namespace game {

struct UserData;

class DebugUtils {
 public:
  // Debug and warning lines are accepted and dropped.
  template <class T>
  static void Log([[maybe_unused]] DebugType type, [[maybe_unused]] const T& message) {}
  template <class T>
  static void LogWarning([[maybe_unused]] DebugType type, [[maybe_unused]] const T& message) {}

  // "<type name> : <text>" to the engine's error log; a null text leaves nothing after " : ".
  static void LogError(DebugType type, std::string_view message);
  static void LogError(DebugType type, const char* message);
  // The object's text (see TextOf).
  template <class T>
  static void LogError(DebugType type, const T& obj) {
    LogError(type, std::string_view(TextOf(obj)));
  }

  // Throws std::logic_error with the message when DebugMode is on and the condition false.
  static void Assert(bool cond, std::string_view message);

  // Starts the hook; called once, on the main thread, by the boot component with its object.
  // Also makes sure the main-thread dispatcher exists, so lines of worker threads are handed
  // over from the start.
  static void Init(engine::GameObject& go);
  // The hook, for every log line on any thread; off the main thread it only hands the line
  // over to the main thread.
  static void ProcessExceptionReport(const std::string& message, const std::string& stackTrace,
                                     engine::LogType type);
  // A report with a free text; main thread only. Neither reads nor closes the 30 s gate.
  static void ProcessExceptionReportCustom(const std::string& message);
  // Passes a line to the on-screen log window; an empty stack trace becomes the current one.
  static void LogOnScreen(const std::string& message, engine::LogType type,
                          const std::string& stackTrace);
  static void Release() {}

  // Where the player summary reads the record from; null while none is loaded.
  using PlayerRecordSource = std::function<const UserData*()>;
  static void SetPlayerRecordSource(PlayerRecordSource source);
  // Where finished report texts go: the legacy social component's upload unless replaced
  // (tests record them here). An empty sender goes back to the upload.
  using ReportSender = std::function<void(const std::string& report)>;
  static void SetReportSender(ReportSender sender);

  // Unsubscribes the hook and puts every field and seam back to its start value (a fresh
  // engine, in tests).
  static void Reset();

  // Strings as they are, null pointers as nothing, pointers by their target, exceptions by
  // their message, booleans as "True"/"False", anything else through operator<<.
  template <class T>
  static std::string TextOf(const T& obj);

  static inline bool DebugMode = false;
  // Nothing reads it.
  static inline const std::map<DebugType, std::string> type2string = {
      {DebugType::UI, " UI : "}, {DebugType::NetWork, " NetWork : "}, {DebugType::Other, " Other : "}};
  static inline bool isCanSend = true;

 private:
  static inline std::atomic<std::thread::id> _mainThreadId{};
};

template <class T>
std::string DebugUtils::TextOf(const T& obj) {
  if constexpr (std::is_null_pointer_v<T>) {
    return {};
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    if constexpr (std::is_pointer_v<T>) {
      if (obj == nullptr) return {};
    }
    return std::string(std::string_view(obj));
  } else if constexpr (std::is_pointer_v<T>) {
    return obj == nullptr ? std::string() : TextOf(*obj);
  } else if constexpr (std::is_same_v<T, bool>) {
    return obj ? "True" : "False";
  } else if constexpr (std::is_base_of_v<std::exception, T>) {
    return obj.what();
  } else {
    std::ostringstream text;
    text << obj;
    return text.str();
  }
}

}  // namespace game
