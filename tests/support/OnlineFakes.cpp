// The server stand-ins of the online services.
#include "support/OnlineFakes.h"

#include <memory>
#include <stdexcept>

#include "core/config/GeneralConfig.h"
#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "store/Purchaser.h"

namespace testing_support {

namespace {

// Scripts how each server request ends, so online code can be tested without a server. Most fakes
// note the call, update the cached value a success would leave behind, and return a future from
// Ending that is already finished. A chat send differs: it raises its event before its promise is
// fulfilled, and can be held open until FinishSend. OnlineWorld puts the fakes and the purchase
// facade on one object and resets the shared config and connection at both ends of its life.
template <class T>
std::shared_future<T> Ending(TaskEnd end, T answer) {
  std::promise<T> promise;
  // The shared state outlives the local promise. With Abandoned, the promise's destructor stores a
  // broken_promise error, so get() throws instead of blocking.
  std::shared_future<T> task = promise.get_future().share();
  switch (end) {
    case TaskEnd::Answer: promise.set_value(std::move(answer)); break;
    case TaskEnd::Fails: promise.set_exception(std::make_exception_ptr(std::runtime_error("server said no"))); break;
    case TaskEnd::Abandoned: break;  // the promise dies unfulfilled
  }
  return task;
}

}  // namespace

std::shared_future<bool> FakeNakamaManager::IsCustomIdLinkedAsync() {
  ++linkChecks;
  return Ending(linkEnd, linked);
}

std::shared_future<std::optional<std::string>> FakeAccountHandler::GetDisplayNameAsync() {
  ++nameReads;
  // An answer without a name leaves the earlier cached name in place.
  if (getEnd == TaskEnd::Answer && serverName.has_value()) cachedDisplayName = *serverName;
  return Ending(getEnd, serverName);
}

std::shared_future<bool> FakeAccountHandler::SetDisplayNameAsync(const std::string& name) {
  savedNames.push_back(name);
  // A refused save still ends with an answer, false, and stays in savedNames, but a later name
  // read gives the old name.
  if (setEnd == TaskEnd::Answer && saveAccepted) {
    cachedDisplayName = name;
    serverName = name;
  }
  return Ending(setEnd, saveAccepted);
}

std::shared_future<std::optional<game::ProfileData>> FakeAccountHandler::LoadProfileAsync() {
  return Ending(profileEnd, profile);
}

std::shared_future<std::optional<std::string>> FakeAccountHandler::GetFrameAsync() {
  if (frameEnd == TaskEnd::Answer && frame.has_value()) cachedFrameId = *frame;
  return Ending(frameEnd, frame);
}

std::shared_future<bool> FakeChatbotHandler::RefreshChatStatusAsync() {
  ++refreshes;
  return Ending(refreshEnd, refreshed);
}

std::shared_future<bool> FakeChatbotHandler::SendChatbotMessageAsync(const std::string& message) {
  sent.push_back(message);
  auto promise = std::make_shared<std::promise<bool>>();
  std::shared_future<bool> task = promise->get_future().share();
  if (holdSends) {
    // One send is held at a time: holding a second drops the first promise, whose task then ends
    // as broken.
    heldSend_ = promise;
  } else {
    RaiseSendOutcome(*promise);
  }
  return task;
}

bool FakeChatbotHandler::FinishSend() {
  if (!heldSend_) return false;
  // Emptying heldSend_ before the event lets a listener send again and have that send held.
  const std::shared_ptr<std::promise<bool>> held = std::move(heldSend_);
  RaiseSendOutcome(*held);
  return true;
}

void FakeChatbotHandler::RaiseSendOutcome(std::promise<bool>& promise) {
  if (sendFailure) {
    OnChatbotMessageFailed.Invoke(*sendFailure);
    promise.set_value(false);
  } else {
    OnChatbotMessageReceived.Invoke(reply);
    promise.set_value(true);
  }
}

OnlineWorld::OnlineWorld() {
  SetInternet(true);
  game::GeneralConfig::GameConfig = std::make_shared<game::Config>();
  engine::GameObject& go = engine::GameObject::Create("OnlineWorld");
  // The raw pointers kept below rely on this object surviving scene loads.
  engine::Object::DontDestroyOnLoad(&go);
  nakama = &go.AddComponent<FakeNakamaManager>();
  nakama->isOnline = true;
  account = &go.AddComponent<FakeAccountHandler>();
  chatbot = &go.AddComponent<FakeChatbotHandler>();
  store = &go.AddComponent<FakeStore>();
  go.AddComponent<game::Purchaser>().GetStore = store;
}

OnlineWorld::~OnlineWorld() {
  game::GeneralConfig::GameConfig = std::make_shared<game::Config>();
  SetInternet(true);
}

void OnlineWorld::SetInternet(bool reachable) {
  engine::Application::SetInternetReachability(reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : engine::NetworkReachability::NotReachable);
}

}  // namespace testing_support
