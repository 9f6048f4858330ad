// The engine's log stream: lines to stderr and to every registered listener.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// Whether lines are also written to stderr (tests switch it off to stay quiet).
enum class ConsoleOutput { On, Off };

class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  // The line reads "<exception type>: <what()>"; the stack text is the exception type.
  static void LogException(const std::exception& e);

  using Listener =
      std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
  // Every log line, delivered on the thread that logged it; returns a token for removal.
  // A listener may add or remove listeners (itself included) while being called.
  static int AddLogListener(Listener listener);
  static void RemoveLogListener(int token);

  static void SetConsoleOutput(ConsoleOutput output);
  static ConsoleOutput GetConsoleOutput();

  // "Error", "Warning", ... as the console prefix prints them.
  static const char* LogTypeName(LogType type);
};

}  // namespace engine
