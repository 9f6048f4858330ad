// The story player's slot for the task model.
#include "progression/StoryHooks.h"

#include <string>
#include <utility>

#include "engine/system/Debug.h"

namespace game {

// Forwards the task model's requests to callbacks that the story player installs, so that this
// layer needs no dependency on the player. Each request has its own static slot, and setting a
// slot replaces its former callback. A request made while its slot is empty is dropped, not queued
// for a later callback.
void StoryHooks::SetDelayStartPlot(DelayStartPlotFn fn) { delayStartPlot_ = std::move(fn); }

void StoryHooks::DelayStartPlot(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn) {
  if (delayStartPlot_) {
    delayStartPlot_(taskID, taskStep, delayTime, isHideBtn);
    return;
  }
  LogMissing("start task " + std::to_string(taskID));
}

void StoryHooks::SetFinishOneCondition(FinishOneConditionFn fn) { finishOneCondition_ = std::move(fn); }

void StoryHooks::FinishOneCondition(int32_t step) {
  if (finishOneCondition_) {
    finishOneCondition_(step);
    return;
  }
  LogMissing("finish a part of step " + std::to_string(step));
}

void StoryHooks::SetFinishStageStep(FinishStageStepFn fn) { finishStageStep_ = std::move(fn); }

void StoryHooks::FinishStageStep() {
  if (finishStageStep_) {
    finishStageStep_();
    return;
  }
  LogMissing("report the end-of-chapter step");
}

void StoryHooks::LogMissing(const std::string& what) {
  // One flag serves the three requests: after the first missing callback the others stay silent
  // too, until Reset clears it.
  if (loggedMissing_) return;
  loggedMissing_ = true;
  engine::Debug::LogWarning("StoryHooks: no story player to " + what + "; stories are not played");
}

void StoryHooks::Reset() {
  delayStartPlot_ = nullptr;
  finishOneCondition_ = nullptr;
  finishStageStep_ = nullptr;
  loggedMissing_ = false;
}

}  // namespace game
