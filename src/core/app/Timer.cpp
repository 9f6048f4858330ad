// One-shot delayed tasks.
#include "core/app/Timer.h"

#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Waits.h"

namespace game {

namespace {

engine::Handle<TimerRunner> runner;

engine::Routine Delay(float delay, Timer::Task task) {
  co_await engine::WaitForSeconds{delay};
  task();
}

// On the runner the routine outlives the owner; its task may refer to it, so it must not run
// once the owner is gone.
engine::Routine DelayWhileOwnerLives(float delay, Timer::Task task,
                                     engine::Handle<engine::Component> owner) {
  co_await engine::WaitForSeconds{delay};
  if (owner) {
    task();
  }
}

}  // namespace

TimerRunner& Timer::Runner() {
  if (!runner) {
    engine::GameObject& carrier = engine::GameObject::Create("TimerRunner");
    engine::Object::DontDestroyOnLoad(&carrier);
    runner = &carrier.AddComponent<TimerRunner>();
  }
  return *runner;
}

void Timer::Schedule(engine::Component* owner, float delay, Task task) {
  if (!task) {
    return;
  }
  if (owner != nullptr && owner->alive() && owner->isActiveAndEnabled()) {
    owner->StartCoroutine(Delay(delay, std::move(task)));
    return;
  }
  if (owner != nullptr) {
    engine::Handle<engine::Component> ownerHandle(owner);
    Runner().StartCoroutine(DelayWhileOwnerLives(delay, std::move(task), ownerHandle));
    return;
  }
  Runner().StartCoroutine(Delay(delay, std::move(task)));
}

}  // namespace game
