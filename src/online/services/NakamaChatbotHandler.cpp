// The AI chat companion's client.
#include "online/services/NakamaChatbotHandler.h"

#include <exception>

#include "engine/objects/GameObject.h"
#include "engine/system/Debug.h"
#include "online/core/NakamaManager.h"

namespace game {

namespace {

// Asks the server for the companion's status and sends it single player messages, reporting each
// outcome through an event and then the task's result. The public calls wrap coroutines that check
// the connection, await the RPC and sort the answer into null, server error, usable or invalid.
// Failures after the connection check go through RefreshFailed or SendFailed. Only a successful
// refresh replaces the stored status.
constexpr const char* kTag = "[NakamaChatbotHandler] ";

bool IsOnline() {
  const NakamaManager* manager = NakamaManager::instance();
  return manager != nullptr && manager->isOnline;
}

}  // namespace

NakamaChatbotHandler* NakamaChatbotHandler::Instance() { return &CurrentOrCreate("[NakamaChatbotHandler]"); }

void NakamaChatbotHandler::Awake() {
  if (!ClaimInstance()) return;
  // Starts as an empty JSON object rather than null, so GetCurrentStatus gives an object before
  // the first refresh.
  _currentChatStatus = ChatStatusData::object();
}

void NakamaChatbotHandler::OnDestroy() {
  ReleaseInstance();
}

// The prefix goes to the log only; listeners get the bare error. A server error is thus logged
// with the tag and "Refresh chat status error: ", while the event carries just its message.
// Returns false so that callers can report and finish in one statement.
bool NakamaChatbotHandler::RefreshFailed(const std::string& logPrefix, const std::string& error) {
  engine::Debug::LogError(logPrefix + error);
  OnChatStatusRefreshFailed.Invoke(error);
  return false;
}

bool NakamaChatbotHandler::SendFailed(const std::string& logPrefix, const std::string& error) {
  engine::Debug::LogError(logPrefix + error);
  OnChatbotMessageFailed.Invoke(error);
  return false;
}

std::shared_future<bool> NakamaChatbotHandler::RefreshChatStatusAsync() { return RefreshTask().AsFuture(); }

std::shared_future<bool> NakamaChatbotHandler::SendChatbotMessageAsync(const std::string& message) {
  return SendTask(message).AsFuture();
}

ServerTask<bool> NakamaChatbotHandler::RefreshTask() {
  // Being offline is logged as a warning, not an error, which is why this branch does not use
  // RefreshFailed.
  if (!IsOnline()) {
    engine::Debug::LogWarning(std::string(kTag) + "Cannot refresh chat status - offline");
    OnChatStatusRefreshFailed.Invoke("Offline");
    co_return false;
  }
  std::string error;
  try {
    const NakamaManager* manager = NakamaManager::instance();
    const std::shared_ptr<NakamaRPCUtility::RefreshChatStatusResponse> answer =
        co_await NakamaRPCUtility::RefreshChatStatusAsync(manager->client, manager->session, false);
    if (answer == nullptr) {
      error = "Failed to refresh chat status: null response";
    } else if (answer->HasError()) {
      // The error is tested before the success flag, so an answer carrying both counts as a
      // failure.
      co_return RefreshFailed(std::string(kTag) + "Refresh chat status error: ",
                              NakamaRPCUtility::GetErrorMessage(answer->error->code));
    } else if (answer->success && answer->data.has_value() && !answer->data->is_null()) {
      // Stored before the event, so a listener that calls GetCurrentStatus sees the new value. A
      // JSON null never gets here, but an empty object does and counts as success.
      _currentChatStatus = *answer->data;
      OnChatStatusRefreshed.Invoke(_currentChatStatus);
      co_return true;
    } else {
      error = "Failed to refresh chat status: invalid response";
    }
  } catch (const std::exception& e) {
    error = std::string("Exception refreshing chat status: ") + e.what();
  }
  co_return RefreshFailed(kTag, error);
}

// Takes the message by value: the coroutine needs its own copy, since the caller's string may be
// gone while the server call is pending.
ServerTask<bool> NakamaChatbotHandler::SendTask(std::string message) {
  // Tested before the connection, so an empty message gives this error even when offline.
  if (message.empty()) co_return SendFailed(kTag, "Message cannot be empty");
  if (!IsOnline()) {
    engine::Debug::LogWarning(std::string(kTag) + "Cannot send message - Offline");
    OnChatbotMessageFailed.Invoke("Offline");
    co_return false;
  }
  std::string error;
  try {
    const NakamaManager* manager = NakamaManager::instance();
    const std::shared_ptr<NakamaRPCUtility::SendChatbotMessageResponse> answer =
        co_await NakamaRPCUtility::SendChatbotMessageAsync(manager->client, manager->session, message, false);
    if (answer == nullptr) {
      error = "Failed to send message: null response";
    } else if (answer->HasError()) {
      co_return SendFailed(std::string(kTag) + "Send message error: ",
                           NakamaRPCUtility::GetErrorMessage(answer->error->code));
    } else if (answer->success && answer->data.has_value()) {
      OnChatbotMessageReceived.Invoke(*answer->data);
      co_return true;
    } else {
      error = "Failed to send message: invalid response";
    }
  } catch (const std::exception& e) {
    error = std::string("Exception sending message: ") + e.what();
  }
  co_return SendFailed(kTag, error);
}

}  // namespace game
