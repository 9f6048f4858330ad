// What the task model and the stage screens ask of the story player, which sits above
// progression: the story fills the slots in when it wakes; with a slot empty a call does nothing
// and logs once.
#pragma once

#include <cstdint>
#include <functional>

namespace game {

class StoryHooks {
 public:
  // Start task taskID's story step taskStep (-1: the whole task) after delayTime seconds,
  // hiding the castle buttons when isHideBtn.
  using DelayStartPlotFn =
      std::function<void(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn)>;

  static void SetDelayStartPlot(DelayStartPlotFn fn);
  static void DelayStartPlot(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn);

  // One piece of work of story step plotStep is over (-1: whichever step runs); the
  // stage-renovated dialog's close button reports this way.
  using FinishOneConditionFn = std::function<void(int32_t plotStep)>;
  static void SetFinishOneCondition(FinishOneConditionFn fn);
  static void FinishOneCondition(int32_t plotStep);

  // The stage reward screen has been seen (the chapter-end step may end).
  using FinishStageStepFn = std::function<void()>;
  static void SetFinishStageStep(FinishStageStepFn fn);
  static void FinishStageStep();

  // Forgets the slots (a fresh scene, in tests).
  static void Reset();

 private:
  static void LogMissing(bool& logged, const char* what);

  static inline DelayStartPlotFn delayStartPlot_;
  static inline FinishOneConditionFn finishOneCondition_;
  static inline FinishStageStepFn finishStageStep_;
  static inline bool loggedMissing_ = false;
  static inline bool loggedCondition_ = false;
  static inline bool loggedStage_ = false;
};

}  // namespace game
