// Which analytics client the game sends to.
#include "analytics/AnalyticsClient.h"

#include <atomic>

#include "analytics/Recorder.h"

namespace analytics {
namespace {

std::atomic<AnalyticsClient*> installed{nullptr};

}  // namespace

AnalyticsClient& AnalyticsClient::Current() {
  AnalyticsClient* client = installed.load();
  return client != nullptr ? *client : Recorder::Main();
}

void AnalyticsClient::Install(AnalyticsClient* client) { installed.store(client); }

}  // namespace analytics
