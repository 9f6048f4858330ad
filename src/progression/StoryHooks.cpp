// The story player's slot for the task model.
#include "progression/StoryHooks.h"

#include <string>
#include <utility>

#include "engine/Debug.h"

namespace game {

void StoryHooks::SetDelayStartPlot(DelayStartPlotFn fn) { delayStartPlot_ = std::move(fn); }

void StoryHooks::DelayStartPlot(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn) {
  if (delayStartPlot_) {
    delayStartPlot_(taskID, taskStep, delayTime, isHideBtn);
    return;
  }
  if (!loggedMissing_) {
    loggedMissing_ = true;
    engine::Debug::LogWarning("StoryHooks: no story player to start task " +
                              std::to_string(taskID) + "; stories are not played");
  }
}

void StoryHooks::SetFinishOneCondition(FinishOneConditionFn fn) { finishOneCondition_ = std::move(fn); }

void StoryHooks::FinishOneCondition(int32_t plotStep) {
  if (finishOneCondition_) {
    finishOneCondition_(plotStep);
    return;
  }
  LogMissing(loggedCondition_, "a story step's report");
}

void StoryHooks::SetFinishStageStep(FinishStageStepFn fn) { finishStageStep_ = std::move(fn); }

void StoryHooks::FinishStageStep() {
  if (finishStageStep_) {
    finishStageStep_();
    return;
  }
  LogMissing(loggedStage_, "the chapter end's report");
}

void StoryHooks::LogMissing(bool& logged, const char* what) {
  if (logged) return;
  logged = true;
  engine::Debug::LogWarning(std::string("StoryHooks: no story player for ") + what);
}

void StoryHooks::Reset() {
  delayStartPlot_ = nullptr;
  finishOneCondition_ = nullptr;
  finishStageStep_ = nullptr;
  loggedMissing_ = false;
  loggedCondition_ = false;
  loggedStage_ = false;
}

}  // namespace game
