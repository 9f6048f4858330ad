// Frame-stage and reset hooks for engine modules that keep state outside the scene (input,
// pointer events, animators, audio play-heads), so the frame driver needs no knowledge of them.
#pragma once

namespace engine {

// Where in a frame a hook runs.
enum class FrameStage {
  Input,        // right after the clock advances: injected input becomes frame state
  InputEvents,  // after Start, before Update: pointer events to objects under the pointer
  Simulation,   // after Update and its routines, before LateUpdate: animators, agents, audio
};

class EngineHooks {
 public:
  using Hook = void (*)();

  // Hooks stay for the whole run (they belong to modules, not to objects); within a stage they
  // run in the order added. Adding the same hook twice keeps one.
  static void Add(FrameStage stage, Hook hook);
  static void AddReset(Hook hook);

  // Called by the frame driver at each stage, and on Runtime::Reset.
  static void Run(FrameStage stage);
  static void RunReset();
};

}  // namespace engine
