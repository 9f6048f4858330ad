// What the lower folders (the record, the general dialogs, the castle, its camera and its
// characters) ask of the story player, which sits above them all. PlotManager is the answer and
// registers itself when it wakes; with no story player nothing plays.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class StoryState : public RegisteredHook<StoryState> {
 public:
  static constexpr const char* kHookName = "StoryState";

  virtual ~StoryState() = default;

  // True while no story is requested, waits to start or plays.
  virtual bool IsPlotFinish() const = 0;
  // True unless a story step is playing.
  virtual bool IsStepFinished() const = 0;
  // Jumps past the running step (the skip button).
  virtual void SkipNewStep() = 0;
  // The player confirmed the name a story step asked for.
  virtual void FinishRenameStep() = 0;

  // The answers with the story player or without one.
  static bool PlotFinished() {
    const StoryState* story = Instance();
    return story == nullptr || story->IsPlotFinish();
  }
  static bool StepFinished() {
    const StoryState* story = Instance();
    return story == nullptr || story->IsStepFinished();
  }
  static bool StepRunning() { return !StepFinished(); }
};

}  // namespace game
