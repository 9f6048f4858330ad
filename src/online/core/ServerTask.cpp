// The game-time wait of server tasks.
#include "online/core/ServerTask.h"

#include "engine/loop/Waits.h"

namespace game {

// Parks the awaiting frame in a record shared with a routine that waits out the game time, while a
// stop request can post an earlier wake-up. Whichever comes first takes the frame.
void Delay::await_suspend(std::coroutine_handle<> frame) {
  auto pending = std::make_shared<task_detail::Pending<void>>();
  pending->frame = frame;
  pending_ = pending;
  if (cancel_.stop_possible()) {
    std::weak_ptr<task_detail::Pending<void>> weak = pending;
    stop_.emplace(cancel_, std::function<void()>([weak] { task_detail::PostCancel(weak); }));
  }
  MainThreadDispatcher::Instance()->StartCoroutine(Wait(seconds_, std::move(pending)));
}

void Delay::await_resume() {
  stop_.reset();
  std::shared_ptr<task_detail::Pending<void>> pending = pending_.lock();
  // Nothing is pending when the stop was requested before the wait began.
  if (!pending || pending->canceled) throw TaskCanceled();
}

engine::Routine Delay::Wait(float seconds, std::shared_ptr<task_detail::Pending<void>> pending) {
  co_await engine::WaitForSeconds{seconds};
  // A cancel that came first has emptied the frame, which must not resume twice.
  if (pending->frame) {
    pending->value.emplace();
    pending->Resume();
  }
}

}  // namespace game
