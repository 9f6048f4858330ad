// The local push-messaging client: one worker thread raises its events.
#include "push/Messaging.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/loop/MainThreadQueue.h"
#include "engine/objects/EngineHooks.h"
#include "engine/system/Debug.h"
#include "engine/system/Settings.h"
#include "net/WorkerPool.h"

namespace push {
namespace {

// Lets callers subscribe to token and message events and raises those events on a single worker
// thread. Shared data sits in one State behind one mutex: the two handler lists, the test answers,
// the counters and the worker itself. Token requests and deliveries pass through OnWorker, which
// creates the worker on first use and queues the job; a delivery then calls Raise, which copies
// the handler list under the lock and runs the handlers without it. Dependency checks skip the
// worker and answer through the main-thread queue. Reset takes the worker away and joins it before
// it clears the rest.
template <class Args>
struct Handlers {
  // Counts up and is not lowered by Remove, so a removed token is not reused while the list lives:
  // after 1 and 2, removing 2 and adding again gives 3.
  int last = 0;
  std::vector<std::pair<int, std::function<void(const Args&)>>> list;

  int Add(std::function<void(const Args&)> handler) {
    // 0 means nothing was added. Real tokens start at 1, so removing 0 has no effect.
    if (!handler) return 0;
    list.emplace_back(++last, std::move(handler));
    return last;
  }
  void Remove(int token) {
    std::erase_if(list, [token](const auto& entry) { return entry.first == token; });
  }
};

struct State {
  std::mutex mutex;
  Handlers<TokenReceivedEventArgs> tokenHandlers;
  Handlers<MessageReceivedEventArgs> messageHandlers;
  DependencyStatus status = DependencyStatus::Available;
  std::optional<std::string> requestFailure;
  int checks = 0;
  int requests = 0;
  // Declared last and so destroyed first: the pool joins its thread while the mutex and handler
  // lists that thread may use still exist.
  std::unique_ptr<net::WorkerPool> worker;
};

State& S() {
  static State state;
  return state;
}

void RegisterReset() {
  // The static initialiser runs once, even with several threads arriving together, so the reset
  // hook is added a single time.
  static const bool registered = [] {
    engine::EngineHooks::AddReset(&Messaging::Reset);
    return true;
  }();
  (void)registered;
}

// Under the lock.
net::WorkerPool& Worker(State& s) {
  // One thread means jobs run one at a time in the order queued. A handler must therefore not wait
  // on the future of another delivery, since that job could only run after the handler returns.
  if (!s.worker) s.worker = std::make_unique<net::WorkerPool>(1);
  return *s.worker;
}

// Runs `job` on the worker; the future completes when it has run (or was dropped).
std::future<void> OnWorker(std::function<void()> job) {
  RegisterReset();
  // Shared because std::function needs a copyable callable and a promise can only be moved. If the
  // job is dropped, its promise dies unset: wait() then returns, but get() throws broken_promise.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> future = done->get_future();
  State& s = S();
  // Held through Submit, so Reset cannot take the pool away between finding it and queueing on it.
  std::lock_guard<std::mutex> lock(s.mutex);
  Worker(s).Submit([job = std::move(job), done](std::stop_token) {
    job();
    done->set_value();
  });
  return future;
}

template <class Args>
void Raise(Handlers<Args> State::*handlers, const Args& args) {
  // Copies are called after the lock is released, so a handler may add or remove handlers without
  // deadlock. One removed while the event is being raised can still get that event, and one added
  // then waits for the next.
  std::vector<std::function<void(const Args&)>> called;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto& entry : (s.*handlers).list) called.push_back(entry.second);
  }
  for (const auto& handler : called) handler(args);
}

std::string DeviceToken() { return engine::Settings::Get(Messaging::kTokenSetting).value_or(""); }

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumeration. With no default in the switch, a compiler can
  // warn when a new status has no case.
  return "UnavailableOther";
}

void Messaging::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) {
  RegisterReset();
  DependencyStatus status;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.checks;
    // Copied now, so a later SetDependencyStatus does not change an answer already on its way.
    status = s.status;
  }
  engine::Debug::Log(std::string("Push: dependencies ") + DependencyStatusName(status));
  if (!answer) return;
  engine::MainThreadQueue::Main().Post([answer = std::move(answer), status] { answer(status); });
}

std::shared_ptr<App> Messaging::DefaultInstance() {
  // Created on first use and left alone by Reset, so a pointer kept by a caller stays the current
  // one.
  static const std::shared_ptr<App> app = std::make_shared<App>();
  return app;
}

void Messaging::GetTokenAsync(std::function<void(TokenResult)> done) {
  std::optional<std::string> failure;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.requests;
    // The outcome is settled at the time of the request; changing the failure or the setting
    // afterwards affects only later requests.
    failure = s.requestFailure;
  }
  // Read here, on the caller's thread: the settings are the main thread's.
  TokenResult result{failure ? std::string() : DeviceToken(), failure};
  engine::Debug::Log(std::string("Push: token requested") + (failure ? " (it will fail)" : ""));
  OnWorker([done = std::move(done), result = std::move(result)] {
    if (done) done(result);
  });
}

int Messaging::AddTokenReceived(std::function<void(const TokenReceivedEventArgs&)> handler) {
  bool first = false;
  int token = 0;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Read before Add, which would make the list non-empty. It holds again once all handlers are
    // removed, so the next one to subscribe also gets the token.
    first = s.tokenHandlers.list.empty();
    token = s.tokenHandlers.Add(std::move(handler));
  }
  // The real client hands the app its token when it registers for it.
  const std::string device = DeviceToken();
  // Called after the lock is released, because OnWorker takes the same mutex. The token is raised
  // to the handlers present when the job runs, so a second one that subscribes quickly can get it
  // too.
  if (token != 0 && first && !device.empty()) DeliverToken(device);
  return token;
}

void Messaging::RemoveTokenReceived(int token) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.tokenHandlers.Remove(token);
}

int Messaging::AddMessageReceived(std::function<void(const MessageReceivedEventArgs&)> handler) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.messageHandlers.Add(std::move(handler));
}

void Messaging::RemoveMessageReceived(int token) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.messageHandlers.Remove(token);
}

std::future<void> Messaging::DeliverToken(std::string token) {
  // The event arguments live only until Raise returns; a handler that needs the token later must
  // copy it.
  return OnWorker([token = std::move(token)] { Raise(&State::tokenHandlers, TokenReceivedEventArgs{token}); });
}

std::future<void> Messaging::DeliverMessage(FirebaseMessage message) {
  return OnWorker([message = std::move(message)] {
    Raise(&State::messageHandlers, MessageReceivedEventArgs{message});
  });
}

void Messaging::SetDependencyStatus(DependencyStatus status) {
  RegisterReset();
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.status = status;
}

void Messaging::SetTokenRequestFailure(std::optional<std::string> error) {
  RegisterReset();
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.requestFailure = std::move(error);
}

int Messaging::DependencyChecks() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.checks;
}

int Messaging::TokenRequests() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.requests;
}

// Must not be called from a handler, because the worker would then be joining itself. Jobs still
// queued are dropped and only the one running is waited for.
void Messaging::Reset() {
  State& s = S();
  std::unique_ptr<net::WorkerPool> worker;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    worker = std::move(s.worker);
  }
  // Joined outside the lock: a running handler may be subscribing or removing.
  worker.reset();
  // Cleared after the join, so a handler subscribed by the last running job is forgotten as well.
  // New lists start their tokens at 1 again, so a token from before the reset must not be used
  // after it.
  std::lock_guard<std::mutex> lock(s.mutex);
  s.tokenHandlers = {};
  s.messageHandlers = {};
  s.status = DependencyStatus::Available;
  s.requestFailure.reset();
  s.checks = 0;
  s.requests = 0;
}

}  // namespace push
