// What the task model asks of the story player, which sits above progression: the story player
// fills the slot in when it wakes; with none filled in a call does nothing and logs once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace game {

class StoryHooks {
 public:
  // Start task taskID's story step taskStep (-1: the whole task) after delayTime seconds,
  // hiding the castle buttons when isHideBtn.
  using DelayStartPlotFn =
      std::function<void(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn)>;

  static void SetDelayStartPlot(DelayStartPlotFn fn);
  static void DelayStartPlot(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn);
  // One part of story step `step` is done (-1: the current step).
  using FinishOneConditionFn = std::function<void(int32_t step)>;
  static void SetFinishOneCondition(FinishOneConditionFn fn);
  static void FinishOneCondition(int32_t step);
  // The end-of-chapter step's report (passed on only the first time per step).
  using FinishStageStepFn = std::function<void()>;
  static void SetFinishStageStep(FinishStageStepFn fn);
  static void FinishStageStep();
  // Forgets the slot (a fresh scene, in tests).
  static void Reset();

 private:
  static void LogMissing(const std::string& what);

  static inline DelayStartPlotFn delayStartPlot_;
  static inline FinishOneConditionFn finishOneCondition_;
  static inline FinishStageStepFn finishStageStep_;
  static inline bool loggedMissing_ = false;
};

}  // namespace game
