// A routine is a C++20 coroutine run by the frame loop on behalf of a component:
//
//   engine::Routine Blink(engine::GameObject& light) {
//     co_await engine::WaitForSeconds{0.5f};
//     light.SetActive(false);
//     co_await Fade();                                  // runs a nested routine to its end
//     co_await engine::WaitUntil{[&] { return ready; }};
//   }
//   auto c = StartCoroutine(Blink(*lamp));              // from inside a component
//
// A routine may co_await: WaitForSeconds, WaitForSecondsRealtime, NextFrame, WaitFrames,
// WaitForEndOfFrame, WaitUntil, WaitWhile (Waits.h); another Routine (run nested, at once);
// a Coroutine (waits until that routine ends or is stopped); a std::shared_ptr<AsyncOperation>;
// a std::shared_future<T> (yields its value, or rethrows its exception).
#pragma once

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <utility>

#include "engine/loop/Coroutine.h"
#include "engine/loop/Waits.h"

namespace engine {

class AsyncOperation;
class RoutineState;

// One suspension: what the routine waits for, as the scheduler checks it.
struct WaitCondition {
  enum class Kind { Frames, ScaledSeconds, RealSeconds, EndOfFrame, Until };
  Kind kind = Kind::Frames;
  double amount = 1.0;              // frames or seconds
  std::function<bool()> until;      // for Kind::Until
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Suspends the routine until the scheduler finds its condition met.
  struct WaitAwaiter {
    WaitCondition condition;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Handle h);
    void await_resume() const noexcept {}
  };

  // Runs a nested routine at once; the caller goes on when it ends. Owns the nested frame.
  struct NestedAwaiter {
    Handle child;
    explicit NestedAwaiter(Handle h) : child(h) {}
    NestedAwaiter(NestedAwaiter&& other) noexcept : child(std::exchange(other.child, {})) {}
    NestedAwaiter(const NestedAwaiter&) = delete;
    NestedAwaiter& operator=(const NestedAwaiter&) = delete;
    NestedAwaiter& operator=(NestedAwaiter&&) = delete;
    ~NestedAwaiter() {
      if (child) child.destroy();
    }
    bool await_ready() const noexcept { return !child; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };

  template <class T>
  struct FutureAwaiter {
    std::shared_future<T> future;
    WaitAwaiter wait;
    bool await_ready() const noexcept { return wait.ready; }
    void await_suspend(Handle h) { wait.await_suspend(h); }
    decltype(auto) await_resume() const { return future.get(); }
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine that awaits this one directly

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame w);
    WaitAwaiter await_transform(WaitFrames w);
    WaitAwaiter await_transform(WaitForEndOfFrame w);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);
    WaitAwaiter await_transform(const Coroutine& other);
    WaitAwaiter await_transform(std::shared_ptr<AsyncOperation> operation);
    NestedAwaiter await_transform(Routine&& child) {
      return NestedAwaiter(std::exchange(child.handle_, {}));
    }
    template <class T>
    FutureAwaiter<T> await_transform(std::shared_future<T> future) {
      auto ready = [future] {
        return !future.valid() ||
               future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
      };
      WaitAwaiter wait = await_transform(WaitUntil{ready});
      return {std::move(future), std::move(wait)};
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace engine
