// Routine promise and awaiters: every wait is recorded on the routine's state for the scheduler.
#include "engine/loop/Routine.h"

#include "engine/loop/AsyncOperation.h"
#include "engine/system/Debug.h"
#include "engine/loop/RoutineScheduler.h"

namespace engine {
namespace {

// Turns each co_await into a WaitCondition for the scheduler and links nested routines into one
// chain. await_transform builds the awaiter; unless it is already ready, await_suspend arms its
// condition on the routine's state with the handle to resume. A nested routine borrows its
// parent's state and resumes the parent from its final suspend, so the chain shares one finished
// flag.
Routine::WaitAwaiter Wait(WaitCondition::Kind kind, double amount) {
  Routine::WaitAwaiter w;
  w.condition.kind = kind;
  w.condition.amount = amount;
  return w;
}

Routine::WaitAwaiter Until(std::function<bool()> condition) {
  Routine::WaitAwaiter w;
  w.condition.kind = WaitCondition::Kind::Until;
  // An empty or already true condition does not suspend, so the routine runs on without waiting a
  // frame.
  w.ready = !condition || condition();
  w.condition.until = std::move(condition);
  return w;
}

}  // namespace

void Routine::WaitAwaiter::await_suspend(Handle h) {
  RoutineScheduler::Get().Arm(*h.promise().state, std::move(condition), h);
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  auto& promise = child.promise();
  promise.state = parent.promise().state;
  promise.continuation = parent;
  // Returning the child's handle makes it run at once in place of the parent.
  return child;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& promise = h.promise();
  // An exception in the child has already set finished, so the parent is not resumed as if the
  // child had succeeded.
  if (promise.continuation && !promise.state->finished) return promise.continuation;
  promise.state->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogError("Routine ended by an exception of unknown type");
  }
  // The whole chain of nested routines ends with it.
  state->finished = true;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  return Wait(WaitCondition::Kind::ScaledSeconds, w.seconds);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  return Wait(WaitCondition::Kind::RealSeconds, w.seconds);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  return Wait(WaitCondition::Kind::Frames, 1);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitFrames w) {
  // A count of zero or less still waits one frame.
  return Wait(WaitCondition::Kind::Frames, w.count < 1 ? 1 : w.count);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
  return Wait(WaitCondition::Kind::EndOfFrame, 0);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  return Until(std::move(w.condition));
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
  // Passed on empty so that Until reads it as ready; the negating wrapper would call an empty
  // function and throw.
  if (!w.condition) return Until({});
  return Until([c = std::move(w.condition)] { return !c(); });
}
Routine::WaitAwaiter Routine::promise_type::await_transform(const Coroutine& other) {
  return Until([other] { return !other.isRunning(); });
}
Routine::WaitAwaiter Routine::promise_type::await_transform(
    std::shared_ptr<AsyncOperation> operation) {
  // A null operation counts as done.
  return Until([operation = std::move(operation)] { return !operation || operation->isDone(); });
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Coroutine::isRunning() const {
  const auto state = state_.lock();
  // An expired state means the routine is gone, which reads as not running.
  return state != nullptr && !state->finished && !state->stopped;
}

}  // namespace engine
