// What the task model and the castle's task screens ask of the story player, which sits above
// them: start a task's story, and report a part of the running step done. The story player
// (PlotManager) registers itself when it wakes; without one no story starts.
#pragma once

#include <cstdint>

#include "core/hooks/RegisteredHook.h"

namespace game {

class StoryRequests : public RegisteredHook<StoryRequests> {
 public:
  static constexpr const char* kHookName = "StoryRequests";
  static constexpr const char* kWhenMissing = "no story player; stories are not played";

  virtual ~StoryRequests() = default;

  // Start task taskID's story step taskStep (-1: the whole task) after delayTime seconds,
  // hiding the castle buttons when isHideBtn.
  virtual void DelayStartPlot(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn) = 0;
  // One part of story step `step` is done (-1: the current step).
  virtual void FinishOneCondition(int32_t step) = 0;
};

}  // namespace game
