// The frame clock. Only the frame loop advances it: on virtual time in tests (each step's fixed
// frame time) or from the steady clock in the app.
#pragma once

#include <cstdint>

namespace engine {

// Where realtimeSinceStartup comes from.
enum class ClockSource { Virtual, Steady };

class Time {
 public:
  static float deltaTime() { return static_cast<float>(deltaTime_); }
  static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
  static float timeScale() { return static_cast<float>(timeScale_); }
  // Clamped to 0..100 (logged when outside).
  static void SetTimeScale(float scale);
  // Scaled and unscaled seconds at the start of the current frame.
  static float time() { return static_cast<float>(time_); }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double timeAsDouble() { return time_; }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  // Frames begun since start-up; 1 during the first frame.
  static int64_t frameCount() { return frameCount_; }
  // Virtual clock: the unscaled time; steady clock: real seconds since the engine was reset.
  static float realtimeSinceStartup();

 private:
  friend class Runtime;
  static void BeginFrame(double unscaledDelta);
  static void Reset(ClockSource source);

  static inline double deltaTime_ = 0.0;
  static inline double unscaledDeltaTime_ = 0.0;
  static inline double timeScale_ = 1.0;
  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline int64_t frameCount_ = 0;
};

}  // namespace engine
