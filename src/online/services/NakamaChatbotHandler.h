// The AI chat companion's client; here only the chat-status refresh that must succeed before
// the companion's dialog opens. Until the game server layer is built an online refresh has no
// answer and fails.
#pragma once

#include <future>
#include <string>

#include "core/app/SingletonComponent.h"
#include "core/events/GameEvent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

class NakamaChatbotHandler : public engine::Component, public SingletonComponent<NakamaChatbotHandler, InstancePolicy::KeepFirst> {
 public:
  static constexpr const char* kRefreshChatStatusRpc = "refresh_chat_status_rpc";

  // The service on "[NakamaChatbotHandler]", kept across scene loads; made when missing.
  // Main thread only.
  static NakamaChatbotHandler* Instance();

  // Raised before a failed refresh completes; the text says why ("Offline", ...).
  GameEvent<const std::string&> OnChatStatusRefreshFailed;

  // True once the server has answered with the companion's status; every failure is logged,
  // raised and answered false.
  virtual std::shared_future<bool> RefreshChatStatusAsync();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_future<bool> Fail(const std::string& error);
};

}  // namespace game
