// Handle to a routine started on a component: lets it be stopped or awaited.
#pragma once

#include <memory>

namespace engine {

class RoutineState;

class Coroutine {
 public:
  Coroutine() = default;

  // False when the routine could not be started at all.
  explicit operator bool() const { return started_; }
  // Still waiting or running: not finished, stopped or failed.
  bool isRunning() const;

 private:
  friend class RoutineScheduler;
  friend class Routine;
  explicit Coroutine(std::weak_ptr<RoutineState> state) : state_(std::move(state)), started_(true) {}
  std::weak_ptr<RoutineState> state_;
  bool started_ = false;
};

}  // namespace engine
