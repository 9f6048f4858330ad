// Records log lines for tests to assert on.
#include "support/LogCapture.h"

#include <algorithm>

namespace testing_support {

// Copies each log line into a list through a listener, with one mutex guarding the list because
// lines can be logged and read on different threads. The console setting is saved before it is
// changed, and the destructor restores it, so nested captures must end in reverse order of their
// creation.
LogCapture::LogCapture(engine::ConsoleOutput console)
    : previousConsole_(engine::Debug::GetConsoleOutput()) {
  engine::Debug::SetConsoleOutput(console);
  token_ = engine::Debug::AddLogListener(
      [this](const std::string& message, const std::string& stackTrace, engine::LogType type) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back({message, stackTrace, type});
      });
}

LogCapture::~LogCapture() {
  // The listener holds a pointer to this object, so it is removed before the members it writes to
  // are destroyed.
  engine::Debug::RemoveLogListener(token_);
  engine::Debug::SetConsoleOutput(previousConsole_);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy made under the lock, so the caller can walk it while new lines arrive.
  return lines_;
}

std::size_t LogCapture::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_.size();
}

std::size_t LogCapture::Count(engine::LogType type) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.type == type; }));
}

std::size_t LogCapture::CountContaining(std::string_view text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    // An empty text is found in every message, so it counts all lines.
    return l.message.find(text) != std::string::npos;
  }));
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

}  // namespace testing_support
