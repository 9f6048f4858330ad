// The analytics facade: events sent by name, with text attributes or a value, and error events.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "analytics/Event.h"

namespace game {

class AnalyticsEvents {
 public:
  using Attributes = std::map<std::string, std::string>;

  static void SendEvent(std::string_view eventId);
  static void SendEvent(std::string_view eventId, const Attributes& attributes);
  static void SendEvent(std::string_view eventId, float value);
  // The attributes with the count added as the field "count".
  static void SendEvent(std::string_view eventId, const Attributes& attributes, int32_t count);
  static void SendErrorEvent(analytics::Severity severity, std::string_view eventName,
                             const Attributes& attributes);
};

}  // namespace game
