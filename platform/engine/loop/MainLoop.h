// Drives the frame loop for an app: frame times from the steady clock or fixed, frames paced to
// the target frame rate or run back to back, until a frame budget, a quit, or a stop request.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace engine {

class MainLoop {
 public:
  enum class Pacing { TargetFrameRate, Unpaced };

  struct Options {
    std::optional<int64_t> frames;    // stop after this many frames
    std::optional<float> fixedDt;     // frame time; the measured time between frames otherwise
    Pacing pacing = Pacing::TargetFrameRate;
    // Set from a signal handler: the loop then quits through Runtime::Quit.
    const std::atomic<bool>* stopRequested = nullptr;
    // With a fixed frame time: before each frame, wait while work of the game is in flight in
    // real time (RealIo), so its answers land on the same frame on any machine.
    bool holdForRealIo = false;
  };

  // The frames per second paced to when the application sets none.
  static constexpr int kDefaultFrameRate = 60;
  // Longest measured frame time handed to a frame (after a stall, a suspended process...).
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

  // Returns the number of frames run. Does not shut the runtime down.
  static int64_t Run(const Options& options);
};

}  // namespace engine
