// The story player's slots for the castle characters.
#include "roles/RoleHooks.h"

#include <string>
#include <utility>

#include "engine/Debug.h"

namespace game {

void RoleHooks::SetIsPlotFinish(FlagFn fn) { isPlotFinish_ = std::move(fn); }

bool RoleHooks::IsPlotFinish() {
  if (isPlotFinish_) return isPlotFinish_();
  LogMissing(loggedPlot_, "whether a story plays");
  return true;
}

void RoleHooks::SetIsStepFinished(FlagFn fn) { isStepFinished_ = std::move(fn); }

bool RoleHooks::IsStepFinished() {
  if (isStepFinished_) return isStepFinished_();
  LogMissing(loggedStep_, "whether a story step runs");
  return true;
}

void RoleHooks::SetPlotScriptFinished(StepFn fn) { plotScriptFinished_ = std::move(fn); }

void RoleHooks::PlotScriptFinished(int32_t plotStep) {
  if (plotScriptFinished_) {
    plotScriptFinished_(plotStep);
    return;
  }
  LogMissing(loggedScript_, "a role script's end");
}

void RoleHooks::LogMissing(bool& logged, const char* what) {
  if (logged) return;
  logged = true;
  engine::Debug::LogWarning(std::string("RoleHooks: no story player for ") + what);
}

void RoleHooks::Reset() {
  isPlotFinish_ = nullptr;
  isStepFinished_ = nullptr;
  plotScriptFinished_ = nullptr;
  loggedPlot_ = false;
  loggedStep_ = false;
  loggedScript_ = false;
}

}  // namespace game
