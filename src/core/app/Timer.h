// One-shot delayed tasks that live and die with their owner component.
#pragma once

#include <functional>

#include "core/app/TimerRunner.h"
#include "engine/objects/Component.h"

namespace game {

class Timer {
 public:
  using Task = std::function<void()>;

  // Runs the task once after `delay` seconds of scaled game time, never inside this call.
  // With an owner that is active and enabled the task is a routine of the owner and is dropped
  // when the owner's object is deactivated or the owner destroyed before its time. Otherwise it
  // runs on the persistent runner, yet is still skipped if a given owner has been destroyed
  // by then. A null task is ignored. Main thread only.
  static void Schedule(engine::Component* owner, float delay, Task task);

 private:
  // The fallback runner on its own object "TimerRunner", made again if it was destroyed.
  static TimerRunner& Runner();
};

}  // namespace game
