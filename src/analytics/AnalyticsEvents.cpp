// The analytics facade over the local event recorder.
#include "analytics/AnalyticsEvents.h"

#include "analytics/Recorder.h"

namespace game {

void AnalyticsEvents::SendEvent(std::string_view eventId) { SendEvent(eventId, Attributes{}); }

void AnalyticsEvents::SendEvent(std::string_view eventId, const Attributes& attributes) {
  analytics::Event event;
  event.name = std::string(eventId);
  event.attributes = attributes;
  analytics::Recorder::Main().Record(std::move(event));
}

void AnalyticsEvents::SendEvent(std::string_view eventId, float value) {
  analytics::Event event;
  event.name = std::string(eventId);
  event.value = value;
  analytics::Recorder::Main().Record(std::move(event));
}

void AnalyticsEvents::SendEvent(std::string_view eventId, const Attributes& attributes, int32_t count) {
  Attributes withCount = attributes;
  withCount["count"] = std::to_string(count);
  SendEvent(eventId, withCount);
}

void AnalyticsEvents::SendErrorEvent(analytics::Severity severity, std::string_view eventName,
                                     const Attributes& attributes) {
  analytics::Event event;
  event.kind = analytics::EventKind::Error;
  event.name = std::string(eventName);
  event.attributes = attributes;
  event.severity = severity;
  analytics::Recorder::Main().Record(std::move(event));
}

}  // namespace game
