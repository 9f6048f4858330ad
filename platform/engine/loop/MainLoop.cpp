// The app's frame loop.
#include "engine/loop/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/system/Application.h"
#include "engine/objects/Runtime.h"
#include "engine/loop/RealIo.h"

namespace engine {

// Runs frames until the budget, a quit or a stop request ends the loop. Each pass checks for
// quitting, may wait for real work, picks the frame time and steps the runtime, then sleeps if
// paced.
int64_t MainLoop::Run(const Options& options) {
  using Clock = std::chrono::steady_clock;
  // Asked again for each paced frame, so a changed target rate takes effect at the next sleep.
  auto framePeriod = [] {
    const int rate = Application::targetFrameRate();
    return std::chrono::duration<double>(1.0 / (rate > 0 ? rate : kDefaultFrameRate));
  };
  int64_t done = 0;
  auto last = Clock::now();
  auto next = last;
  while (!options.frames || done < *options.frames) {
    if (options.stopRequested != nullptr && options.stopRequested->load()) Runtime::Quit();
    if (Runtime::isQuitting()) break;
    if (options.holdForRealIo && options.fixedDt) RealIo::WaitWhileInFlight(options.stopRequested);
    float dt = 0.0f;
    const auto now = Clock::now();
    if (options.fixedDt) {
      dt = *options.fixedDt;
    } else if (done == 0) {
      dt = static_cast<float>(framePeriod().count());
    } else {
      dt = std::min(std::chrono::duration<float>(now - last).count(), kMaxFrameTime);
    }
    last = now;
    Runtime::Step(dt);
    ++done;
    if (options.pacing == Pacing::TargetFrameRate) {
      // Counted from the previous target, not from the wake-up, so small oversleeps do not add up.
      next += std::chrono::duration_cast<Clock::duration>(framePeriod());
      const auto after = Clock::now();
      if (next < after) next = after;  // late frames are not caught up
      std::this_thread::sleep_until(next);
    }
  }
  return done;
}

}  // namespace engine
