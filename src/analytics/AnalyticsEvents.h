// The analytics facade: events sent by name, with text attributes or a value, resource events
// and error events.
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

  // The balance gates of most level and spending events: at most 4,999,999 coins and fewer than
  // 1000 scrolls (richer records are test or cheat accounts and would skew the numbers).
  static bool WithinBalanceGates();

  // After coins were spent in a level screen: the first time a player is left with fewer than
  // 900 coins (within the gates), "NoGoldLevel" and "NoGoldLevelCalculate" with the level, and
  // the record notes it was sent and is saved.
  static void SendNoGoldLevelOnce();

  static void SendEvent(std::string_view eventId);
  static void SendEvent(std::string_view eventId, const Attributes& attributes);
  static void SendEvent(std::string_view eventId, float value);
  // The attributes with the count added as the field "count".
  static void SendEvent(std::string_view eventId, const Attributes& attributes, int32_t count);
  static void SendResourceEvent(analytics::ResourceFlow flow, std::string_view currency, float amount,
                                std::string_view itemType, std::string_view itemId);
  static void SendErrorEvent(analytics::Severity severity, std::string_view eventName,
                             const Attributes& attributes);
};

}  // namespace game
