// The local attribution client: keeps the newest tracked events in memory and appends each, one
// JSON object a line, to "adtrace_events.log" in the data folder (bounded, see JsonLineLog).
// Safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "analytics/AttributionClient.h"
#include "analytics/JsonLineLog.h"
#include "analytics/NewestEvents.h"

namespace analytics {

class AttributionRecorder final : public AttributionClient {
 public:
  static constexpr const char* kLogFileName = "adtrace_events.log";
  static constexpr std::size_t kMaxEventsKept = 10000;

  explicit AttributionRecorder(std::uintmax_t maxLogBytes = JsonLineLog::kMaxBytes,
                               std::size_t maxEventsKept = kMaxEventsKept)
      : log_(kLogFileName, maxLogBytes), events_(maxEventsKept) {}

  static AttributionRecorder& Main();

  void TrackEvent(const AttributionEvent& event) override;

  std::vector<AttributionEvent> Events() const;
  // Forgets the events in memory; the file stays.
  void Clear();

  static std::filesystem::path LogFile();

 private:
  JsonLineLog log_;
  NewestEvents<AttributionEvent> events_;
};

}  // namespace analytics
