// The camera's part of a story.
#include "story/PlotCameraManager.h"

#include "castle/CameraControl.h"
#include "castle/CameraHooks.h"

namespace game {

void PlotCameraManager::Awake() {
  instance = this;
  // A controlled zoom that reaches its target ends the camera step.
  CameraHooks::SetPlotCameraFinishStep([] {
    if (PlotCameraManager* camera = PlotCameraManager::Instance()) camera->FinishStep();
  });
}

void PlotCameraManager::OnDestroy() {
  if (instance.get() == this) CameraHooks::SetPlotCameraFinishStep({});
}

void PlotCameraManager::RunCameraAction(const CDCameraConfig& camConfig) {
  (void)camConfig;
  FinishStepNextFrame();
}

void PlotCameraManager::LockCamera() {
  if (CameraControl* camera = CameraControl::Instance()) camera->LockCamera();
}

void PlotCameraManager::UnlockCamera() {
  if (CameraControl* camera = CameraControl::Instance()) camera->UnlockCamra();
}

void PlotCameraManager::UnlockToRole() {
  if (CameraControl* camera = CameraControl::Instance()) camera->UnlockToRole();
}

}  // namespace game
