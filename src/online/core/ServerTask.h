// Server calls as C++20 coroutines that always resume on the main thread: a ServerTask starts at once,
// may co_await another Task, a worker's callback (OnMainThread), a game-time Delay or the first
// of several tasks (WhenAny), each cancellable through a std::stop_token. Work finished on a worker
// comes back through MainThreadDispatcher; a ServerTask also reads as a std::shared_future for the
// engine's routines.
//
//   ServerTask<int> Twice(std::stop_token stop) {
//     co_await Delay(0.5f, stop);                        // game time, so tests step frames
//     int n = co_await OnMainThread<int>([](auto done) { StartWork(std::move(done)); });
//     co_return n * 2;
//   }
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/app/MainThreadDispatcher.h"
#include "engine/loop/Routine.h"

namespace game {

// Thrown at the co_await whose stop token was triggered.
class TaskCanceled : public std::runtime_error {
 public:
  TaskCanceled() : std::runtime_error("the task was cancelled") {}
};

// Thrown where the work a task waited for went away without an answer (its client shut down).
class TaskAbandoned : public std::runtime_error {
 public:
  TaskAbandoned() : std::runtime_error("the task was abandoned") {}
};

namespace task_detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// Destroys a suspended frame nobody will resume, on the main thread: the frame's locals belong
// to the game. Posted, so a drop on a worker thread never runs game code there.
inline void DestroyOnMainThread(std::coroutine_handle<> frame) {
  struct Owned {
    std::coroutine_handle<> frame;
    Owned() = default;
    Owned(const Owned&) = delete;
    ~Owned() {
      if (frame) frame.destroy();
    }
  };
  auto owned = std::make_shared<Owned>();
  owned->frame = frame;
  MainThreadDispatcher::Post([owned] {});
}

template <class T>
struct State {
  std::optional<Stored<T>> value;
  std::exception_ptr error;
  bool done = false;
  std::coroutine_handle<> continuation;
  // Told of the end; `abandoned` when the task's frame went away unfinished.
  std::vector<std::function<void(bool abandoned)>> listeners;

  void Finish(bool abandoned) {
    done = true;
    std::coroutine_handle<> next = std::exchange(continuation, {});
    std::vector<std::function<void(bool)>> told = std::move(listeners);
    listeners.clear();
    for (auto& listener : told) listener(abandoned);
    if (!next) return;
    if (abandoned) {
      DestroyOnMainThread(next);
    } else {
      next.resume();
    }
  }
};

template <class T>
struct PromiseBase {
  std::shared_ptr<State<T>> state = std::make_shared<State<T>>();
  bool finished = false;

  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) noexcept {
      std::shared_ptr<State<T>> s = frame.promise().state;
      frame.promise().finished = true;
      frame.destroy();
      s->Finish(false);
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { state->error = std::current_exception(); }

  ~PromiseBase() {
    if (!finished && !state->done) {
      state->error = std::make_exception_ptr(TaskAbandoned());
      state->Finish(true);
    }
  }
};

// A waiting frame and what it will read when resumed; the last holder to let go of an unresumed
// one ends the frame.
template <class T>
struct Pending {
  std::coroutine_handle<> frame;
  std::optional<Stored<T>> value;
  bool canceled = false;

  ~Pending() {
    if (frame) DestroyOnMainThread(frame);
  }
  // Main thread only.
  void Resume() {
    if (std::coroutine_handle<> h = std::exchange(frame, {})) h.resume();
  }
};

template <class T>
void PostCancel(const std::weak_ptr<Pending<T>>& weak) {
  if (std::shared_ptr<Pending<T>> pending = weak.lock()) {
    MainThreadDispatcher::Post([pending] {
      if (!pending->frame) return;
      pending->canceled = true;
      pending->Resume();
    });
  }
}

}  // namespace task_detail

template <class T = void>
class ServerTask {
 public:
  using State = task_detail::State<T>;

  struct promise_type;

  ServerTask() = default;

  bool valid() const { return static_cast<bool>(state_); }
  bool IsDone() const { return state_ && state_->done; }
  // The result of a finished task; rethrows its failure.
  decltype(auto) Result() const {
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
  }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool suspended = false;

    Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
    Awaiter(Awaiter&& other) noexcept : state(std::move(other.state)), suspended(other.suspended) {}
    Awaiter(const Awaiter&) = delete;
    ~Awaiter() {
      // The awaiting frame went away first: the task must not resume it.
      if (suspended && state && !state->done) state->continuation = {};
    }
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> frame) {
      suspended = true;
      state->continuation = frame;
    }
    T await_resume() const {
      if (state->error) std::rethrow_exception(state->error);
      if constexpr (!std::is_void_v<T>) return *state->value;
    }
  };
  Awaiter operator co_await() const { return Awaiter(state_); }

  // For callers that hold server tasks as futures (the engine's routines await them frame by
  // frame). An abandoned task leaves the future without a value.
  std::shared_future<T> AsFuture() const {
    auto promise = std::make_shared<std::promise<T>>();
    std::shared_future<T> future = promise->get_future().share();
    auto settle = [state = state_, promise](bool abandoned) {
      if (abandoned) return;  // the promise dies unset: broken promise
      if (state->error) {
        promise->set_exception(state->error);
      } else if constexpr (std::is_void_v<T>) {
        promise->set_value();
      } else {
        promise->set_value(*state->value);
      }
    };
    if (state_->done) {
      settle(false);
    } else {
      state_->listeners.push_back(std::move(settle));
    }
    return future;
  }
  operator std::shared_future<T>() const { return AsFuture(); }

  // A task already holding its value.
  template <class U = T>
  static ServerTask FromResult(U value) requires(!std::is_void_v<T>) {
    auto state = std::make_shared<State>();
    state->value.emplace(std::move(value));
    state->done = true;
    return ServerTask(std::move(state));
  }

  const std::shared_ptr<State>& SharedState() const { return state_; }

 private:
  explicit ServerTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

template <class T>
struct ServerTask<T>::promise_type : task_detail::PromiseBase<T> {
  ServerTask get_return_object() { return ServerTask(this->state); }
  template <class U>
  void return_value(U&& value) requires(!std::is_void_v<T>) {
    this->state->value.emplace(std::forward<U>(value));
  }
};

template <>
struct ServerTask<void>::promise_type : task_detail::PromiseBase<void> {
  ServerTask get_return_object() { return ServerTask(this->state); }
  void return_void() { this->state->value.emplace(); }
};

// Starts work that ends on any thread by calling `done` once; the awaiting task resumes on the
// main thread with the value. A stop request resumes it with TaskCanceled instead (the work's
// late answer is then dropped); work that lets go of `done` without calling it ends the awaiting
// task with TaskAbandoned.
template <class T>
class OnMainThread {
 public:
  using Done = std::function<void(T)>;
  using Start = std::function<void(Done)>;

  explicit OnMainThread(Start start, std::stop_token cancel = {})
      : start_(std::move(start)), cancel_(std::move(cancel)) {}
  OnMainThread(OnMainThread&&) = default;

  bool await_ready() const noexcept { return cancel_.stop_requested(); }
  bool await_suspend(std::coroutine_handle<> frame) {
    auto pending = std::make_shared<task_detail::Pending<T>>();
    pending->frame = frame;
    pending_ = pending;
    start_([pending](T value) mutable {
      MainThreadDispatcher::Post([pending, value = std::move(value)]() mutable {
        if (!pending->frame) return;
        pending->value.emplace(std::move(value));
        pending->Resume();
      });
    });
    if (pending.use_count() == 1) {
      // The work let go of its callback at once: nothing will ever answer.
      pending->frame = {};
      abandoned_ = true;
      return false;
    }
    if (cancel_.stop_possible()) {
      std::weak_ptr<task_detail::Pending<T>> weak = pending;
      stop_.emplace(cancel_, std::function<void()>([weak] { task_detail::PostCancel(weak); }));
    }
    return true;
  }
  T await_resume() {
    stop_.reset();
    std::shared_ptr<task_detail::Pending<T>> pending = pending_.lock();
    if (abandoned_) throw TaskAbandoned();
    if (!pending || pending->canceled || !pending->value) throw TaskCanceled();
    return std::move(*pending->value);
  }

 private:
  Start start_;
  std::stop_token cancel_;
  std::weak_ptr<task_detail::Pending<T>> pending_;
  std::optional<std::stop_callback<std::function<void()>>> stop_;
  bool abandoned_ = false;
};

// Waits `seconds` of scaled game time on the dispatcher's frame loop.
class Delay {
 public:
  explicit Delay(float seconds, std::stop_token cancel = {}) : seconds_(seconds), cancel_(std::move(cancel)) {}

  bool await_ready() const noexcept { return cancel_.stop_requested(); }
  void await_suspend(std::coroutine_handle<> frame);
  void await_resume();

 private:
  static engine::Routine Wait(float seconds, std::shared_ptr<task_detail::Pending<void>> pending);

  float seconds_;
  std::stop_token cancel_;
  // Held strongly only by the wait routine and a posted cancel, so a dropped routine ends the frame.
  std::weak_ptr<task_detail::Pending<void>> pending_;
  std::optional<std::stop_callback<std::function<void()>>> stop_;
};

// Resumes with the index of the first of the tasks to end (the lowest one already ended, when
// some have); read its result from the task itself.
template <class... Ts>
class WhenAny {
 public:
  explicit WhenAny(const ServerTask<Ts>&... tasks) : states_(tasks.SharedState()...) {}
  WhenAny(WhenAny&& other) noexcept : states_(std::move(other.states_)), shared_(std::move(other.shared_)) {}
  ~WhenAny() {
    if (shared_) shared_->frame = {};
  }

  bool await_ready() {
    std::size_t index = 0;
    bool found = false;
    std::apply([&](const auto&... s) { ((found || (s->done ? (found = true) : (++index, false))), ...); }, states_);
    if (found) first_ = index;
    return found;
  }
  void await_suspend(std::coroutine_handle<> frame) {
    shared_ = std::make_shared<Shared>();
    shared_->frame = frame;
    std::size_t index = 0;
    std::apply([&](const auto&... s) { (Listen(*s, index++), ...); }, states_);
  }
  std::size_t await_resume() const { return first_ ? *first_ : *shared_->first; }

 private:
  struct Shared {
    std::coroutine_handle<> frame;
    std::optional<std::size_t> first;
  };

  template <class S>
  void Listen(S& state, std::size_t index) {
    std::shared_ptr<Shared> shared = shared_;
    state.listeners.push_back([shared, index](bool abandoned) {
      if (shared->first || !shared->frame) return;
      std::coroutine_handle<> frame = std::exchange(shared->frame, {});
      if (abandoned) {
        task_detail::DestroyOnMainThread(frame);
        return;
      }
      shared->first = index;
      frame.resume();
    });
  }

  std::tuple<std::shared_ptr<task_detail::State<Ts>>...> states_;
  std::shared_ptr<Shared> shared_;
  std::optional<std::size_t> first_;
};

}  // namespace game
