// The local analytics client: events in memory and in the data folder's bounded log.
#include "analytics/Recorder.h"

#include <nlohmann/json.hpp>

#include "engine/loop/WallClock.h"

namespace analytics {
namespace {

nlohmann::json LogLine(const Event& event) {
  nlohmann::json line = {{"time", engine::WallClock::UnixSeconds()},
                         {"kind", EventKindName(event.kind)},
                         {"name", event.name}};
  if (!event.attributes.empty()) line["attributes"] = event.attributes;
  if (event.value) line["value"] = *event.value;
  // Other kinds still carry the default Info in this field, so the kind decides whether it is
  // written, not the value.
  if (event.kind == EventKind::Error) line["severity"] = SeverityName(event.severity);
  return line;
}

}  // namespace

Recorder& Recorder::Main() {
  // Built on the first call, which the language makes thread-safe. The log path getters go through
  // here too, so asking for a path is enough to create the recorder.
  static Recorder recorder;
  return recorder;
}

std::filesystem::path Recorder::LogFile() { return Main().log_.File(); }

std::filesystem::path Recorder::RotatedLogFile() { return Main().log_.RotatedFile(); }

bool Recorder::IsInitialized() const { return initializeCount_.load() > 0; }

void Recorder::Initialize() {
  // Counted before the log write: an append that fails leaves the client initialised.
  ++initializeCount_;
  log_.Append({{"time", engine::WallClock::UnixSeconds()}, {"kind", "initialize"}});
}

void Recorder::Send(Event event) {
  // The line must be built before the move below, which may leave the event's name and attributes
  // empty.
  const nlohmann::json line = LogLine(event);
  events_.Add(std::move(event));
  log_.Append(line);
}

std::vector<Event> Recorder::Events() const { return events_.All(); }

int Recorder::InitializeCount() const { return initializeCount_.load(); }

void Recorder::Clear() {
  events_.Clear();
  initializeCount_ = 0;
}

}  // namespace analytics
