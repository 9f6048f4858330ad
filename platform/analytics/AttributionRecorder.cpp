// The local attribution client: tracked events in memory and in the data folder's bounded log.
#include "analytics/AttributionRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/loop/WallClock.h"

namespace analytics {
namespace {

nlohmann::json LogLine(const AttributionEvent& event) {
  nlohmann::json line = {{"time", engine::WallClock::UnixSeconds()},
                         {"kind", event.revenue ? "revenue" : "event"},
                         {"token", event.token}};
  // Pairs, not an object: the order is the service's, and a key may come twice.
  if (!event.valueParameters.empty()) {
    nlohmann::json parameters = nlohmann::json::array();
    for (const auto& [key, value] : event.valueParameters) parameters.push_back({key, value});
    line["parameters"] = std::move(parameters);
  }
  if (event.revenue) {
    line["revenue"] = event.revenue->amount;
    line["currency"] = event.revenue->currency;
  }
  if (!event.transactionId.empty()) line["transactionId"] = event.transactionId;
  return line;
}

}  // namespace

AttributionRecorder& AttributionRecorder::Main() {
  static AttributionRecorder recorder;
  return recorder;
}

std::filesystem::path AttributionRecorder::LogFile() { return Main().log_.File(); }

void AttributionRecorder::TrackEvent(const AttributionEvent& event) {
  events_.Add(event);
  log_.Append(LogLine(event));
}

std::vector<AttributionEvent> AttributionRecorder::Events() const { return events_.All(); }

void AttributionRecorder::Clear() { events_.Clear(); }

}  // namespace analytics
