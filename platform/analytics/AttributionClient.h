// The attribution service's client as the game uses it: it tracks events by token, revenue
// events among them. Starting it (application token, environment) belongs to its own start-up.
// The game sends to Current(), the local AttributionRecorder unless a test installs another.
#pragma once

#include "analytics/AttributionEvent.h"

namespace analytics {

class AttributionClient {
 public:
  virtual ~AttributionClient() = default;

  virtual void TrackEvent(const AttributionEvent& event) = 0;

  // Safe from any thread.
  static AttributionClient& Current();
  // For tests: the client the game sends to from now on; null puts the recorder back.
  static void Install(AttributionClient* client);
};

}  // namespace analytics
