// The AI chat companion's client: the chat-status refresh that must succeed before the
// companion's dialog opens, and the sending of one player message with the companion's reply.
// Each outcome is both the task's result and an event, the event raised first.
#pragma once

#include <future>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/SingletonComponent.h"
#include "core/events/GameEvent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "online/core/NakamaRPCUtility.h"
#include "online/core/ServerTask.h"

namespace game {

// The companion's status as the server sends it; kept whole, read by nobody.
using ChatStatusData = nlohmann::json;
using ChatbotMessageData = NakamaRPCUtility::ChatbotMessageData;

class NakamaChatbotHandler : public engine::Component, public SingletonComponent<NakamaChatbotHandler, InstancePolicy::KeepFirst> {
 public:
  static constexpr const char* kRefreshChatStatusRpc = "refresh_chat_status_rpc";
  static constexpr const char* kSendChatbotMessageRpc = "send_chatbot_message_rpc";

  // The service on "[NakamaChatbotHandler]", kept across scene loads; made when missing.
  // Main thread only.
  static NakamaChatbotHandler* Instance();

  GameEvent<const ChatStatusData&> OnChatStatusRefreshed;
  // Raised before a failed refresh completes; the text says why ("Offline", ...).
  GameEvent<const std::string&> OnChatStatusRefreshFailed;
  GameEvent<const ChatbotMessageData&> OnChatbotMessageReceived;
  GameEvent<const std::string&> OnChatbotMessageFailed;

  // True once the server has answered with the companion's status; every failure is logged,
  // raised and answered false.
  virtual std::shared_future<bool> RefreshChatStatusAsync();
  // True once the companion's reply has been raised; every failure is logged, raised and
  // answered false. The text goes to the server exactly as given.
  virtual std::shared_future<bool> SendChatbotMessageAsync(const std::string& message);

  const ChatStatusData& GetCurrentStatus() const { return _currentChatStatus; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  ServerTask<bool> RefreshTask();
  ServerTask<bool> SendTask(std::string message);
  bool RefreshFailed(const std::string& logPrefix, const std::string& error);
  bool SendFailed(const std::string& logPrefix, const std::string& error);

  ChatStatusData _currentChatStatus = ChatStatusData::object();
};

}  // namespace game
