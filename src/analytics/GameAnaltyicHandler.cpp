// Starts the analytics client once.
#include "analytics/GameAnaltyicHandler.h"

#include <exception>
#include <string>

#include "analytics/AnalyticsClient.h"
#include "analytics/AnalyticsEvents.h"
#include "engine/system/Debug.h"

namespace game {

void GameAnaltyicHandler::Awake() {
  // The token table is read here, on the main thread, rather than by the first event, which
  // may come from a worker.
  AnalyticsEvents::AdTraceTokens();
  Initialize();
}

void GameAnaltyicHandler::Start() { Initialize(); }

void GameAnaltyicHandler::Initialize() { StartClient(Check::AlreadyInitialized); }

void GameAnaltyicHandler::StartClient(Check check) {
  try {
    analytics::AnalyticsClient& client = analytics::AnalyticsClient::Current();
    if (check == Check::AlreadyInitialized && client.IsInitialized()) return;
    client.Initialize();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Failed to initialize GameAnalytics: ") + e.what());
  }
}

}  // namespace game
