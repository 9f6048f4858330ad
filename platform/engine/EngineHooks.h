// Frame-start and reset hooks for engine modules that keep state outside the scene (input,
// recorded audio), so the frame driver needs no knowledge of each of them.
#pragma once

namespace engine {

class EngineHooks {
 public:
  using Hook = void (*)();

  // Hooks stay for the whole run (they belong to modules, not to objects); each runs once per
  // call in the order added. Adding the same hook twice keeps one.
  static void AddFrameStart(Hook hook);
  static void AddReset(Hook hook);

  // Called by the frame driver: right after the clock advances, and on Runtime::Reset.
  static void RunFrameStart();
  static void RunReset();
};

}  // namespace engine
