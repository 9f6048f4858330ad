// The local analytics client: keeps the newest events in memory and appends each call, one JSON
// object a line, to "analytics_events.log" in the data folder (bounded, see JsonLineLog). Safe
// from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "analytics/Event.h"
#include "analytics/JsonLineLog.h"
#include "analytics/NewestEvents.h"

namespace analytics {

class Recorder final : public AnalyticsClient {
 public:
  static constexpr const char* kLogFileName = "analytics_events.log";
  static constexpr const char* kRotatedSuffix = JsonLineLog::kRotatedSuffix;
  static constexpr std::uintmax_t kMaxLogBytes = JsonLineLog::kMaxBytes;
  // Events kept in memory; older ones are forgotten first.
  static constexpr std::size_t kMaxEventsKept = 10000;

  explicit Recorder(std::uintmax_t maxLogBytes = kMaxLogBytes, std::size_t maxEventsKept = kMaxEventsKept)
      : log_(kLogFileName, maxLogBytes), events_(maxEventsKept) {}

  // The one the game sends to unless a test installs another client.
  static Recorder& Main();

  bool IsInitialized() const override;
  void Initialize() override;
  void Send(Event event) override;

  std::vector<Event> Events() const;
  // How many times Initialize was called.
  int InitializeCount() const;
  // Forgets the events and the initialisation, as a fresh client; the file stays.
  void Clear();

  // The log file in the current data folder, and the older one it was rotated into.
  static std::filesystem::path LogFile();
  static std::filesystem::path RotatedLogFile();

 private:
  JsonLineLog log_;
  NewestEvents<Event> events_;
  std::atomic<int> initializeCount_{0};
};

}  // namespace analytics
