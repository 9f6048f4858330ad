// What every story step manager shares: the step its work belongs to, whether that work is
// over, and the single report of its end to the story player.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/loop/Routine.h"

namespace game {

class PlotStepManager : public engine::Component {
 public:
  // The story step the current work belongs to; -2 once restored, so a late report of aborted
  // work matches no step.
  int32_t plotStep = -2;
  bool isStepFinished = false;

  // Once per piece of work: nothing when already finished, else the report for plotStep.
  virtual void FinishStep();
  // Aborts the running work without a report.
  virtual void StopStep();
  virtual void RestortPlotStep() { plotStep = -2; }

  // Anonymous conditions: a report marks the first open one finished (none open: no change).
  // True when every one is finished, also when there are none.
  static bool FinishFirstCondition(std::vector<bool>& conditions);

 protected:
  // Records the step and clears the flag, as every start does.
  void BeginStep(int32_t step);
  // The work that is not played yet: its end is reported one frame after it starts.
  void FinishStepNextFrame();

 private:
  engine::Routine ReportNextFrame();
};

}  // namespace game
