// The hand-over point from worker threads to the main thread: posted actions run on the main
// thread, in posting order, once per frame.
#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"

namespace game {

class MainThreadDispatcher : public engine::Component, public SingletonComponent<MainThreadDispatcher, InstancePolicy::KeepFirst> {
 public:
  using Action = std::function<void()>;

  // The dispatcher on its hidden carrier "[MainThreadDispatcher]", kept across scene loads;
  // made when missing. Main thread only: worker threads call Post and never need this.
  static MainThreadDispatcher* Instance();

  // From any thread, at any time; never blocks and never runs the action itself. An empty
  // action is ignored. What is posted before the dispatcher exists waits for its first pass.
  static void Post(Action action);
  // Runs what is posted, as a frame's pass does, for code that waits outside the frame loop
  // (a quit that waits for its last push). Main thread only.
  static void RunPending();

  // Runs an asynchronous job on the main thread: the function is called there in the next
  // pass and its future awaited by a routine of the dispatcher; the returned future completes
  // with its value or its exception. No function gives a future already holding T's default.
  template <class T>
  static std::future<T> RunAsync(std::function<std::shared_future<T>()> asyncFunc);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  template <class T>
  static engine::Routine Await(std::function<std::shared_future<T>()> asyncFunc,
                               std::shared_ptr<std::promise<T>> source);
};

template <class T>
std::future<T> MainThreadDispatcher::RunAsync(std::function<std::shared_future<T>()> asyncFunc) {
  auto source = std::make_shared<std::promise<T>>();
  std::future<T> result = source->get_future();
  if (!asyncFunc) {
    if constexpr (std::is_void_v<T>) {
      source->set_value();
    } else {
      source->set_value(T{});
    }
    return result;
  }
  Post([asyncFunc = std::move(asyncFunc), source] {
    if (MainThreadDispatcher* dispatcher = Instance()) {
      dispatcher->StartCoroutine(Await<T>(asyncFunc, source));
    }
  });
  return result;
}

template <class T>
engine::Routine MainThreadDispatcher::Await(std::function<std::shared_future<T>()> asyncFunc,
                                            std::shared_ptr<std::promise<T>> source) {
  std::exception_ptr failure;
  try {
    std::shared_future<T> job = asyncFunc();
    if (!job.valid()) {
      throw std::future_error(std::future_errc::no_state);
    }
    if constexpr (std::is_void_v<T>) {
      co_await job;
      source->set_value();
    } else {
      T value = co_await job;
      source->set_value(std::move(value));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    source->set_exception(failure);
  }
}

}  // namespace game
