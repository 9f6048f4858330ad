// The story player's slots for the castle characters.
#include "roles/RoleHooks.h"

#include <string>
#include <utility>

#include "engine/system/Debug.h"

namespace game {

// Keeps one callback shared by the whole program and passes it the step number when a role script
// ends; setting it again replaces the previous one.
void RoleHooks::SetPlotScriptFinished(StepFn fn) { plotScriptFinished_ = std::move(fn); }

void RoleHooks::PlotScriptFinished(int32_t plotStep) {
  if (plotScriptFinished_) {
    plotScriptFinished_(plotStep);
    return;
  }
  // Repeated calls with an empty slot warn once, until Reset clears the flag.
  LogMissing(loggedScript_, "a role script's end");
}

void RoleHooks::LogMissing(bool& logged, const char* what) {
  if (logged) return;
  logged = true;
  engine::Debug::LogWarning(std::string("RoleHooks: no story player for ") + what);
}

void RoleHooks::Reset() {
  plotScriptFinished_ = nullptr;
  loggedScript_ = false;
}

}  // namespace game
