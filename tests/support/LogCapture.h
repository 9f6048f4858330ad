// Test helper: records every log line while alive (and keeps the console quiet by default).
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/Debug.h"

namespace testing_support {

struct LogLine {
  std::string message;
  std::string stackTrace;
  engine::LogType type = engine::LogType::Log;
};

class LogCapture {
 public:
  explicit LogCapture(engine::ConsoleOutput console = engine::ConsoleOutput::Off);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::size_t Count() const;
  std::size_t Count(engine::LogType type) const;
  // Lines of any type whose message contains the text.
  std::size_t CountContaining(std::string_view text) const;
  bool Contains(std::string_view text) const { return CountContaining(text) > 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  engine::ConsoleOutput previousConsole_ = engine::ConsoleOutput::On;
  int token_ = 0;
};

}  // namespace testing_support
