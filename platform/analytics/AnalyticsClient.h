// The analytics service's client as the game uses it: design events (with fields or a value),
// resource and error events, and one initialisation. The game sends to Current(), the local
// Recorder unless a test installs another.
#pragma once

#include "analytics/Event.h"

namespace analytics {

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;

  // Whether Initialize has been called (whatever came of it).
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
  virtual void Send(Event event) = 0;

  // Safe from any thread.
  static AnalyticsClient& Current();
  // For tests: the client the game sends to from now on; null puts the Recorder back.
  static void Install(AnalyticsClient* client);
};

}  // namespace analytics
