// Work handed to the main thread: any thread posts, the main thread drains once per frame.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  using Action = std::function<void()>;

  // The queue the frame loop drains; worker layers post to it.
  static MainThreadQueue& Main();

  // From any thread; an empty action is ignored.
  void Post(Action action);
  // Runs, in posting order, what was posted before the drain began; anything posted meanwhile
  // (also by the actions themselves) waits for the next drain. An action that throws is logged
  // and the drain goes on. Returns how many actions ran.
  std::size_t Drain();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Action> pending_;
};

}  // namespace engine
