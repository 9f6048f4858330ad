// Events kept in memory and appended to the data folder's bounded event log.
#include "analytics/Recorder.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/loop/WallClock.h"

namespace analytics {
namespace {

std::string LogLine(const Event& event) {
  nlohmann::json line = {{"time", engine::WallClock::UnixSeconds()},
                         {"kind", EventKindName(event.kind)},
                         {"name", event.name}};
  if (!event.attributes.empty()) line["attributes"] = event.attributes;
  if (event.value) line["value"] = *event.value;
  if (event.kind == EventKind::Error) line["severity"] = SeverityName(event.severity);
  // Names and attributes come from anywhere; bad UTF-8 is replaced rather than thrown on.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Recorder& Recorder::Main() {
  static Recorder recorder;
  return recorder;
}

std::filesystem::path Recorder::LogFile() {
  return std::filesystem::path(engine::Application::persistentDataPath()) / kLogFileName;
}

std::filesystem::path Recorder::RotatedLogFile() {
  std::filesystem::path rotated = LogFile();
  rotated += kRotatedSuffix;
  return rotated;
}

void Recorder::RotateIfFull(std::uintmax_t lineBytes) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(LogFile(), ec);
  if (ec || size == 0 || size + lineBytes <= maxLogBytes_) return;
  // A failed rename leaves the log growing; the append below still reports write failures.
  std::filesystem::rename(LogFile(), RotatedLogFile(), ec);
}

void Recorder::Record(Event event) {
  const std::string line = LogLine(event);
  bool failed = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
    if (events_.size() > maxEventsKept_) {
      events_.erase(events_.begin(), events_.end() - static_cast<std::ptrdiff_t>(maxEventsKept_));
    }
    RotateIfFull(line.size() + 1);
    std::ofstream file(LogFile(), std::ios::app | std::ios::binary);
    file << line << '\n';
    file.flush();
    failed = !file;
    // One line per run of failures, not one per event.
    if (!failed) {
      writeFailureLogged_ = false;
    } else if (writeFailureLogged_) {
      failed = false;
    } else {
      writeFailureLogged_ = true;
    }
  }
  if (failed) engine::Debug::LogError("Analytics: cannot append to " + LogFile().string());
}

std::vector<Event> Recorder::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

void Recorder::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

}  // namespace analytics
