// The AI chat companion's client.
#include "online/services/NakamaChatbotHandler.h"

#include "core/log/DebugUtils.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"

namespace game {

namespace {

constexpr const char* kTag = "[NakamaChatbotHandler] ";

}  // namespace

NakamaChatbotHandler* NakamaChatbotHandler::Instance() { return &CurrentOrCreate("[NakamaChatbotHandler]"); }

void NakamaChatbotHandler::Awake() {
  if (!ClaimInstance()) return;
}

void NakamaChatbotHandler::OnDestroy() {
  ReleaseInstance();
}

std::shared_future<bool> NakamaChatbotHandler::Fail(const std::string& error) {
  engine::Debug::LogError(kTag + error);
  OnChatStatusRefreshFailed.Invoke(error);
  return AsyncTask::FromResult(false);
}

std::shared_future<bool> NakamaChatbotHandler::RefreshChatStatusAsync() {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !manager->isOnline) {
    engine::Debug::LogWarning(std::string(kTag) + "Cannot refresh chat status - offline");
    OnChatStatusRefreshFailed.Invoke("Offline");
    return AsyncTask::FromResult(false);
  }
  // The server call comes with the game server layer; until then there is no answer.
  return Fail("Failed to refresh chat status: null response");
}

}  // namespace game
