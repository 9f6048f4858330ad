// Completion of a scene load.
#include "engine/loop/AsyncOperation.h"

#include "engine/objects/World.h"

namespace engine {

// Keeps callbacks until Complete, then runs each one guarded; a callback registered later runs on
// the spot.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (!callback) return;
  if (done_) {
    World::Guard([&] { callback(*this); });
  } else {
    completed_.push_back(std::move(callback));
  }
}

void AsyncOperation::Complete() {
  progress_ = 1.0f;
  done_ = true;
  // Emptied before the calls, so a repeated Complete runs none again.
  auto callbacks = std::move(completed_);
  completed_.clear();
  for (auto& cb : callbacks) World::Guard([&] { cb(*this); });
}

}  // namespace engine
