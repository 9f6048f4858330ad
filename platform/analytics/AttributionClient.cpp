// Which attribution client the game sends to.
#include "analytics/AttributionClient.h"

#include <atomic>

#include "analytics/AttributionRecorder.h"

namespace analytics {
namespace {

std::atomic<AttributionClient*> installed{nullptr};

}  // namespace

AttributionClient& AttributionClient::Current() {
  AttributionClient* client = installed.load();
  return client != nullptr ? *client : AttributionRecorder::Main();
}

void AttributionClient::Install(AttributionClient* client) { installed.store(client); }

}  // namespace analytics
