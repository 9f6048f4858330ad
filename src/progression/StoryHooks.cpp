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

void StoryHooks::Reset() {
  delayStartPlot_ = nullptr;
  loggedMissing_ = false;
}

}  // namespace game
