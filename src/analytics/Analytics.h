// The analytics adapter: the facade's calls as events of the analytics client. Each event's
// custom fields are a fresh copy of the caller's map (a missing map counts as empty); the adapter
// adds only the count field "__ct__" and the store field "StoreType".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "analytics/Event.h"

namespace game {

class Analytics {
 public:
  using Attributes = std::map<std::string, std::string>;

  static void Event(std::string_view eventId);
  static void Event(std::string_view eventId, float value);
  static void Event(std::string_view eventId, const Attributes* attributes);
  // The fields plus "__ct__" = the count. The caller's map is as it was afterwards, unless it
  // held "__ct__" already (then that entry now holds the count). Failures are dropped silently.
  static void Event(std::string_view eventId, Attributes* attributes, int32_t value);
  // Sets "StoreType" in the caller's map to the store the build sells through ("Myket") and
  // sends the fields; the entry stays in the map.
  static void ShopEvent(std::string_view eventId, Attributes* attributes);
  static void ResourceEvent(analytics::ResourceFlow flowType, std::string_view currency, float amount,
                            std::string_view itemType, std::string_view itemId);
  static void ErrorEvent(analytics::Severity severity, std::string_view message);
  static void ErrorEvent(analytics::Severity severity, std::string_view message, const Attributes* attributes);

  // The custom fields of one event: the caller's entries, unchanged.
  static Attributes GetEventDictionary(const Attributes* attributes);

  static constexpr const char* kCountField = "__ct__";
  static constexpr const char* kStoreField = "StoreType";
};

}  // namespace game
