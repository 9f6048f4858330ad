// The local analytics back-end: keeps every event in memory and appends it, one JSON object a
// line, to "analytics_events.log" in the data folder. Safe from any thread.
#pragma once

#include <filesystem>
#include <mutex>
#include <vector>

#include "analytics/Event.h"

namespace analytics {

class Recorder {
 public:
  static constexpr const char* kLogFileName = "analytics_events.log";

  // The one the game sends to.
  static Recorder& Main();

  void Record(Event event);
  std::vector<Event> Events() const;
  // Forgets the events in memory; the file stays.
  void Clear();

  // The log file in the current data folder.
  static std::filesystem::path LogFile();

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  bool writeFailureLogged_ = false;
};

}  // namespace analytics
