// The priority of background loads. Recorded only: scene loads here take a fixed number of
// frames whatever it is.
#pragma once

namespace engine {

enum class ThreadPriority { Low, BelowNormal, Normal, High };

class LoadingPriority {
 public:
  // BelowNormal until set, and again after an engine reset.
  static ThreadPriority background();
  static void SetBackground(ThreadPriority priority);
};

}  // namespace engine
