// The slots the story player and the characters fill in for the castle camera.
#include "castle/scene/CameraHooks.h"

#include <string>
#include <utility>

#include "engine/system/Debug.h"

namespace game {

// Holds callbacks through which the castle camera reports finished zooms and building moves and
// looks up characters, without depending on the code that supplies them. Each call runs its slot
// if it is filled; otherwise it warns through the slot's own flag, so a call repeated every frame
// logs only once.
void CameraHooks::LogMissing(bool& logged, const char* what) {
  if (logged) return;
  logged = true;
  engine::Debug::LogWarning(std::string("CameraHooks: nothing registered for ") + what);
}

void CameraHooks::SetPlotCameraFinishStep(FinishStepFn fn) { plotCameraFinishStep_ = std::move(fn); }
void CameraHooks::PlotCameraFinishStep() {
  if (plotCameraFinishStep_) {
    plotCameraFinishStep_();
    return;
  }
  LogMissing(loggedStep_, "the story camera step's end");
}

void CameraHooks::SetBuildMoveFinish(FinishStepFn fn) { buildMoveFinish_ = std::move(fn); }
void CameraHooks::BuildMoveFinish() {
  if (buildMoveFinish_) {
    buildMoveFinish_();
    return;
  }
  LogMissing(loggedBuild_, "the building move's end");
}

void CameraHooks::SetFindRole(FindRoleFn fn) { findRole_ = std::move(fn); }
engine::Transform* CameraHooks::FindRole(int roleType) {
  if (findRole_) return findRole_(roleType);
  LogMissing(loggedRole_, "the character look-up; the camera follows no one");
  return nullptr;
}

// Clears the warning flags along with the slots, so a slot still empty after this warns once more.
void CameraHooks::Reset() {
  plotCameraFinishStep_ = nullptr;
  buildMoveFinish_ = nullptr;
  findRole_ = nullptr;
  loggedStep_ = loggedBuild_ = loggedRole_ = false;
}

}  // namespace game
