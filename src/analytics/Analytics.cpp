// The analytics adapter over the analytics client.
#include "analytics/Analytics.h"

#include "analytics/AnalyticsClient.h"
#include "core/config/GeneralConfig.h"

namespace game {
namespace {

// Leaves the kind at the event's default; resource and error events set their own.
analytics::Event Design(std::string_view eventId) {
  analytics::Event event;
  event.name = std::string(eventId);
  return event;
}

void Send(analytics::Event event) { analytics::AnalyticsClient::Current().Send(std::move(event)); }

}  // namespace

Analytics::Attributes Analytics::GetEventDictionary(const Attributes* attributes) {
  return attributes != nullptr ? *attributes : Attributes{};
}

void Analytics::Event(std::string_view eventId) { Send(Design(eventId)); }

void Analytics::Event(std::string_view eventId, float value) {
  analytics::Event event = Design(eventId);
  event.value = value;
  Send(std::move(event));
}

void Analytics::Event(std::string_view eventId, const Attributes* attributes) {
  analytics::Event event = Design(eventId);
  event.attributes = GetEventDictionary(attributes);
  Send(std::move(event));
}

// Lends the count to the caller's map for the length of the call: {"a":"1"} with 3 is sent as
// {"__ct__":"3","a":"1"}, and the map is {"a":"1"} again on return.
void Analytics::Event(std::string_view eventId, Attributes* attributes, int32_t value) {
  // Stands in for a null map, so the code below needs no second case.
  Attributes none;
  Attributes& fields = attributes != nullptr ? *attributes : none;
  const std::string count = std::to_string(value);
  // Taken out again even when the send fails, so the caller's map never keeps a count it did
  // not bring.
  struct TakeOut {
    Attributes* map = nullptr;
    ~TakeOut() {
      if (map != nullptr) map->erase(kCountField);
    }
  } takeOut;
  try {
    const auto held = fields.find(kCountField);
    if (held != fields.end()) {
      // An entry the caller brought is overwritten and takeOut stays unset, so the new count
      // remains in the map.
      held->second = count;
    } else {
      fields.emplace(kCountField, count);
      takeOut.map = &fields;
    }
    analytics::Event event = Design(eventId);
    event.attributes = GetEventDictionary(&fields);
    Send(std::move(event));
  } catch (...) {
    // Analytics never stops the game; the counted form drops its failures without a word.
  }
}

void Analytics::ShopEvent(std::string_view eventId, Attributes* attributes) {
  Attributes none;
  Attributes& fields = attributes != nullptr ? *attributes : none;
  // Replaces a store entry the map already had. With a null map the field goes into the local one
  // and is still sent.
  fields[kStoreField] = GeneralConfig::GetStoreName();
  Event(eventId, static_cast<const Attributes*>(&fields));
}

// Uses the general event fields for a resource: the currency is the name and the amount the value,
// while flow, item type and item id travel as attributes.
void Analytics::ResourceEvent(analytics::ResourceFlow flowType, std::string_view currency, float amount,
                              std::string_view itemType, std::string_view itemId) {
  analytics::Event event;
  event.kind = analytics::EventKind::Resource;
  event.name = std::string(currency);
  event.value = amount;
  event.attributes = {{"flow", analytics::ResourceFlowName(flowType)},
                      {"itemType", std::string(itemType)},
                      {"itemId", std::string(itemId)}};
  Send(std::move(event));
}

void Analytics::ErrorEvent(analytics::Severity severity, std::string_view message) {
  ErrorEvent(severity, message, nullptr);
}

// The message travels as the event's name. A null map, as the shorter overload passes, becomes an
// empty one.
void Analytics::ErrorEvent(analytics::Severity severity, std::string_view message, const Attributes* attributes) {
  analytics::Event event;
  event.kind = analytics::EventKind::Error;
  event.name = std::string(message);
  event.severity = severity;
  event.attributes = GetEventDictionary(attributes);
  Send(std::move(event));
}

}  // namespace game
