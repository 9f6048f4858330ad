// The push-messaging client, as a local stand-in: the dependency check (answered on the main
// thread, in the next frame), the default application object, an asynchronous token request and
// the token and message events, which come on a worker thread as the real client raises them.
// The device's token is the setting "push.token" (none while it is empty). The first token
// handler to subscribe gets the token at once, on the worker, as the real client delivers it
// when the app registers.
//
//   push::Messaging::CheckAndFixDependenciesAsync([](push::DependencyStatus s) { ... });
//   int token = push::Messaging::AddTokenReceived([](const push::TokenReceivedEventArgs& e) { ... });
//   push::Messaging::DeliverToken("t2").wait();   // tests: a new token, raised on the worker
#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace push {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

// The client's default application object.
struct App {
  std::string name = "[DEFAULT]";
};

struct TokenReceivedEventArgs {
  std::string Token;
};

struct FirebaseMessage {
  std::string From;
  std::string MessageId;
  std::map<std::string, std::string> Data;
};

struct MessageReceivedEventArgs {
  FirebaseMessage Message;
};

// The end of a token request: the token (empty when the device has none), or the failure.
struct TokenResult {
  std::string token;
  std::optional<std::string> error;
};

class Messaging {
 public:
  static constexpr const char* kTokenSetting = "push.token";

  // The answer comes through the engine's main-thread queue, so in a later frame.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer);
  // Once the dependencies are there: the default application object (always the same one).
  static std::shared_ptr<App> DefaultInstance();

  // `done` runs on the worker thread with the setting's token, or the failure set for tests.
  static void GetTokenAsync(std::function<void(TokenResult)> done);

  // Handlers run on the worker thread; a token for Remove. Thread-safe.
  static int AddTokenReceived(std::function<void(const TokenReceivedEventArgs&)> handler);
  static void RemoveTokenReceived(int token);
  static int AddMessageReceived(std::function<void(const MessageReceivedEventArgs&)> handler);
  static void RemoveMessageReceived(int token);

  // A token or a message from the service, raised on the worker; the future completes once
  // every handler has run.
  static std::future<void> DeliverToken(std::string token);
  static std::future<void> DeliverMessage(FirebaseMessage message);

  // Tests: the answer of later dependency checks (Available unless set), a failure for later
  // token requests (none unless set), and how many checks and requests were made.
  static void SetDependencyStatus(DependencyStatus status);
  static void SetTokenRequestFailure(std::optional<std::string> error);
  static int DependencyChecks();
  static int TokenRequests();

  // Waits for the worker, then forgets handlers, counts and test answers (engine reset).
  static void Reset();
};

}  // namespace push
