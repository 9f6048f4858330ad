// The local analytics back-end: keeps the newest events in memory and appends each, one JSON
// object a line, to "analytics_events.log" in the data folder. The log is bounded: once a line
// would take it past its size it becomes "analytics_events.log.1" (replacing the older one) and a
// fresh log starts, so the newest lines are kept. Safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

#include "analytics/Event.h"

namespace analytics {

class Recorder {
 public:
  static constexpr const char* kLogFileName = "analytics_events.log";
  static constexpr const char* kRotatedSuffix = ".1";
  // Largest log, in bytes, before it is rotated; the two files together stay below twice this.
  static constexpr std::uintmax_t kMaxLogBytes = 1u << 20;
  // Events kept in memory; older ones are forgotten first.
  static constexpr std::size_t kMaxEventsKept = 10000;

  explicit Recorder(std::uintmax_t maxLogBytes = kMaxLogBytes, std::size_t maxEventsKept = kMaxEventsKept)
      : maxLogBytes_(maxLogBytes), maxEventsKept_(maxEventsKept) {}

  // The one the game sends to.
  static Recorder& Main();

  void Record(Event event);
  std::vector<Event> Events() const;
  // Forgets the events in memory; the file stays.
  void Clear();

  // The log file in the current data folder, and the older one it was rotated into.
  static std::filesystem::path LogFile();
  static std::filesystem::path RotatedLogFile();

 private:
  // Under the lock: makes room for `lineBytes` more.
  void RotateIfFull(std::uintmax_t lineBytes);

  const std::uintmax_t maxLogBytes_;
  const std::size_t maxEventsKept_;
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  bool writeFailureLogged_ = false;
};

}  // namespace analytics
