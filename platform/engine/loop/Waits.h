// What a routine can wait for with co_await (see Routine.h).
#pragma once

#include <functional>

namespace engine {

// Scaled game seconds (the time scale applies); resumes in a later frame, never the same one.
struct WaitForSeconds {
  float seconds = 0.0f;
};

// Unscaled seconds of frame time, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};

// The next frame's routine step (the engine's "yield null").
struct NextFrame {};

// The routine step N frames later; 0 or less waits one frame.
struct WaitFrames {
  int count = 1;
};

// After this frame's late step, once everything else of the frame has run.
struct WaitForEndOfFrame {};

// Until the condition holds; checked at once and then once per frame.
struct WaitUntil {
  std::function<bool()> condition;
};

// While the condition holds; checked at once and then once per frame.
struct WaitWhile {
  std::function<bool()> condition;
};

}  // namespace engine
