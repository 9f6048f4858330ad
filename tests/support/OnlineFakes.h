// Test helpers: stand-ins for the game server's side of the online services (the publisher
// link, the account's display name, the companion's chat status, the store's readiness), each
// answering as the test sets it, and one place to set the device's connection.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/core/NakamaManager.h"
#include "online/services/NakamaAccountHandler.h"
#include "online/services/NakamaChatbotHandler.h"
#include "store/AbstractStore.h"

namespace testing_support {

// How a server task ends.
enum class TaskEnd {
  // Ready with the answer.
  Answer,
  // Ended with an error.
  Fails,
  // Abandoned without a result.
  Abandoned,
};

class FakeNakamaManager : public game::NakamaManager {
 public:
  bool linked = true;
  TaskEnd linkEnd = TaskEnd::Answer;
  int linkChecks = 0;

  std::shared_future<bool> IsCustomIdLinkedAsync() override;
};

class FakeAccountHandler : public game::NakamaAccountHandler {
 public:
  // The server's display name; nothing answers "no name" as the service does offline.
  std::optional<std::string> serverName;
  TaskEnd getEnd = TaskEnd::Answer;
  // What a save answers.
  bool saveAccepted = true;
  TaskEnd setEnd = TaskEnd::Answer;
  std::vector<std::string> savedNames;
  int nameReads = 0;

  // The account's profile and frame; nothing answers as the service does on a failed read.
  std::optional<game::ProfileData> profile;
  TaskEnd profileEnd = TaskEnd::Answer;
  std::optional<std::string> frame;
  TaskEnd frameEnd = TaskEnd::Answer;

  std::shared_future<std::optional<std::string>> GetDisplayNameAsync() override;
  std::shared_future<bool> SetDisplayNameAsync(const std::string& name) override;
  std::shared_future<std::optional<game::ProfileData>> LoadProfileAsync() override;
  std::shared_future<std::optional<std::string>> GetFrameAsync() override;
};

class FakeChatbotHandler : public game::NakamaChatbotHandler {
 public:
  bool refreshed = true;
  TaskEnd refreshEnd = TaskEnd::Answer;
  int refreshes = 0;

  std::shared_future<bool> RefreshChatStatusAsync() override;

  // The texts sent, and how a send ends: the reply, or the failure text without one. While
  // `holdSends` is set a send stays open until FinishSend.
  std::vector<std::string> sent;
  game::ChatbotMessageData reply{"", "common"};
  std::optional<std::string> sendFailure;
  bool holdSends = false;

  std::shared_future<bool> SendChatbotMessageAsync(const std::string& message) override;
  // Ends the held send as set above (its event first); false when none is held.
  bool FinishSend();

 private:
  std::shared_ptr<std::promise<bool>> heldSend_;
  void RaiseSendOutcome(std::promise<bool>& promise);
};

class FakeStore : public game::AbstractStore {
 public:
  FakeStore() { _isIntialized = true; }
  void SetInitialized(bool initialized) { _isIntialized = initialized; }
  void Initialize(const std::vector<std::optional<game::IAPItem>>&) override {}
  void MakePurchase(const std::string&, std::function<void()>, std::function<void()>) override {}
  bool IsAvailableProduct(const std::string&) override { return false; }
  void OpenStoreRate() override {}
  void OpenStorePage() override {}
};

// An online world on one persistent object: the online manager, the account service, the
// companion's client and the purchase facade with its store, all answering well, and the
// device on its local network. Tests change what they need.
class OnlineWorld {
 public:
  OnlineWorld();
  ~OnlineWorld();
  OnlineWorld(const OnlineWorld&) = delete;
  OnlineWorld& operator=(const OnlineWorld&) = delete;

  static void SetInternet(bool reachable);

  FakeNakamaManager* nakama = nullptr;
  FakeAccountHandler* account = nullptr;
  FakeChatbotHandler* chatbot = nullptr;
  FakeStore* store = nullptr;
};

}  // namespace testing_support
