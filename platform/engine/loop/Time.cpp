// Frame clock state.
#include "engine/loop/Time.h"

#include <chrono>
#include <cmath>
#include <string>

#include "engine/system/Debug.h"

namespace engine {
namespace {

// Keeps a scaled and an unscaled sum of the frame deltas, and reads real time from the unscaled
// sum or the steady clock, as chosen at the last reset.
ClockSource source = ClockSource::Virtual;
std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

}  // namespace

void Time::SetTimeScale(float scale) {
  // The negated range test also catches NaN, which fails both comparisons: it leaves the old scale
  // in place, while -2 becomes 0 and 250 becomes 100.
  if (!(scale >= 0.0f && scale <= 100.0f)) {
    Debug::LogError("Time scale " + std::to_string(scale) + " is out of range 0..100");
    if (std::isnan(scale)) return;
    scale = scale < 0.0f ? 0.0f : 100.0f;
  }
  timeScale_ = scale;
}

float Time::realtimeSinceStartup() {
  if (source == ClockSource::Virtual) return static_cast<float>(unscaledTime_);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
  return static_cast<float>(elapsed.count());
}

void Time::BeginFrame(double unscaledDelta) {
  ++frameCount_;
  unscaledDeltaTime_ = unscaledDelta;
  // At scale 2 a delta of 0.1 s adds 0.2 to time_ but 0.1 to unscaledTime_.
  deltaTime_ = unscaledDelta * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDelta;
}

void Time::Reset(ClockSource clock) {
  source = clock;
  started = std::chrono::steady_clock::now();
  deltaTime_ = 0.0;
  unscaledDeltaTime_ = 0.0;
  timeScale_ = 1.0;
  time_ = 0.0;
  unscaledTime_ = 0.0;
  frameCount_ = 0;
}

}  // namespace engine
