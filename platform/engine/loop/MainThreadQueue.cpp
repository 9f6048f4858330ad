// The pending list is swapped out under the lock and run outside it, so actions may post freely.
#include "engine/loop/MainThreadQueue.h"

#include <exception>
#include <utility>

#include "engine/system/Debug.h"

namespace engine {

MainThreadQueue& MainThreadQueue::Main() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Post(Action action) {
  if (!action) return;
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
  std::vector<Action> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(pending_);
  }
  for (Action& action : batch) {
    try {
      action();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogError("A main-thread action threw a non-standard exception");
    }
  }
  return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.size();
}

}  // namespace engine
