// The report every story step manager makes when its work ends.
#include "story/PlotStepManager.h"

#include "engine/loop/Waits.h"
#include "story/PlotManager.h"

namespace game {

// Reports a piece of work once: BeginStep opens it for a step, FinishStep closes it and tells
// PlotManager, and StopStep closes it silently, which makes a later FinishStep do nothing.
void PlotStepManager::FinishStep() {
  if (isStepFinished) return;
  // Set before the report, so a BeginStep reached from inside that call is not undone afterwards.
  isStepFinished = true;
  if (PlotManager* plot = PlotManager::Instance()) plot->FinishOneCondition(plotStep);
}

void PlotStepManager::StopStep() {
  isStepFinished = true;
  StopAllCoroutines();
}

bool PlotStepManager::FinishFirstCondition(std::vector<bool>& conditions) {
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    if (!conditions[i]) {
      conditions[i] = true;
      break;
    }
  }
  for (bool done : conditions) {
    if (!done) return false;
  }
  return true;
}

void PlotStepManager::BeginStep(int32_t step) {
  plotStep = step;
  isStepFinished = false;
}

void PlotStepManager::FinishStepNextFrame() { StartCoroutine(ReportNextFrame()); }

engine::Routine PlotStepManager::ReportNextFrame() {
  co_await engine::NextFrame{};
  FinishStep();
}

}  // namespace game
