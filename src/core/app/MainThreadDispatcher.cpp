// The hand-over point from worker threads to the main thread.
#include "core/app/MainThreadDispatcher.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"

namespace game {

namespace {

// Kept outside the component so that posts made before it exists (log lines of worker threads
// in the first frames) wait for it instead of being lost.
class ExecutionQueue {
 public:
  // At the process's end: actions never run are dropped, and what dropping them posts (the
  // end of suspended server tasks) is dropped too, so nothing is left behind.
  ~ExecutionQueue() {
    for (int round = 0; round < 1000; ++round) {
      std::deque<MainThreadDispatcher::Action> dropped;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(actions_);
      }
      if (dropped.empty()) break;
    }
  }

  void Enqueue(MainThreadDispatcher::Action action) {
    std::lock_guard<std::mutex> lock(mutex_);
    actions_.push_back(std::move(action));
  }

  std::optional<MainThreadDispatcher::Action> TryDequeue() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (actions_.empty()) {
      return std::nullopt;
    }
    MainThreadDispatcher::Action action = std::move(actions_.front());
    actions_.pop_front();
    return action;
  }

 private:
  std::mutex mutex_;
  std::deque<MainThreadDispatcher::Action> actions_;
};

ExecutionQueue& _executionQueue() {
  static ExecutionQueue queue;
  return queue;
}

// C++ exceptions carry no stack trace; their dynamic type stands in for it.
std::string TypeName(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

void LogFailure(const std::string& message, const std::string& stackTrace) {
  engine::Debug::LogError("[MainThreadDispatcher] Error executing queued action: " + message +
                          "\n" + stackTrace);
}

}  // namespace

MainThreadDispatcher* MainThreadDispatcher::Instance() {
  return &CurrentOrCreate("[MainThreadDispatcher]");
}

void MainThreadDispatcher::Post(Action action) {
  if (!action) {
    return;
  }
  _executionQueue().Enqueue(std::move(action));
}

void MainThreadDispatcher::Awake() { ClaimInstance(); }

void MainThreadDispatcher::Update() {
  if (!IsInstance()) {
    return;  // a second copy, destroying itself
  }
  RunPending();
}

void MainThreadDispatcher::RunPending() {
  // Until the queue is empty, so actions posted during the pass run in this same pass.
  while (std::optional<Action> action = _executionQueue().TryDequeue()) {
    if (!*action) {
      continue;
    }
    try {
      (*action)();
    } catch (const std::exception& e) {
      LogFailure(e.what(), TypeName(e));
    } catch (...) {
      LogFailure("unknown exception", "(not a std::exception)");
    }
  }
}

void MainThreadDispatcher::OnDestroy() {
  ReleaseInstance();
}

}  // namespace game
