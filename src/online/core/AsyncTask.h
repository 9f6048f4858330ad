// Server tasks as the game holds them (shared futures): ready-made results and failures, and a
// routine step that waits for a task frame by frame and reads how it ended.
#pragma once

#include <chrono>
#include <exception>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/loop/Routine.h"

namespace game {

class AsyncTask {
 public:
  template <class T>
  struct Outcome {
    enum class State {
      Pending,
      Completed,
      // The task ended with an error; `error` holds its message.
      Faulted,
      // The task has no result to read: none was started, or it was abandoned.
      Unreadable,
    };
    State state = State::Pending;
    std::optional<T> value;
    std::string error;

    bool completed() const { return state == State::Completed; }
  };

  template <class T>
  static std::shared_future<T> FromResult(T value) {
    std::promise<T> promise;
    promise.set_value(std::move(value));
    return promise.get_future().share();
  }

  template <class T>
  static std::shared_future<T> FromError(const std::string& message) {
    std::promise<T> promise;
    promise.set_exception(std::make_exception_ptr(std::runtime_error(message)));
    return promise.get_future().share();
  }

  template <class T>
  static bool IsDone(const std::shared_future<T>& task) {
    return task.valid() && task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

  // Checks the task now and then once per frame until it has ended, and fills `outcome`; never
  // throws. `outcome` must outlive the wait (a local of the awaiting routine does).
  template <class T>
  static engine::Routine Await(std::shared_future<T> task, Outcome<T>& outcome) {
    if (!task.valid()) {
      outcome.state = Outcome<T>::State::Unreadable;
      outcome.error = "no task was started";
      co_return;
    }
    try {
      // Awaiting the future itself (a named one): the routine checks it once per frame.
      outcome.value = co_await task;
      outcome.state = Outcome<T>::State::Completed;
    } catch (const std::future_error& e) {
      outcome.state = Outcome<T>::State::Unreadable;
      outcome.error = e.what();
    } catch (const std::exception& e) {
      outcome.state = Outcome<T>::State::Faulted;
      outcome.error = e.what();
    } catch (...) {
      outcome.state = Outcome<T>::State::Faulted;
      outcome.error = "unknown error";
    }
  }
};

}  // namespace game
