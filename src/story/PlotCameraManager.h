// The story step that moves the castle camera, and the camera's story lock. The moves
// themselves are not played yet: a camera step reports its end one frame after it starts.
#pragma once

#include "engine/Handle.h"
#include "progression/CDCameraConfig.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotCameraManager : public PlotStepManager {
 public:
  // The castle scene's manager; null elsewhere.
  static PlotCameraManager* Instance() { return instance.get(); }

  // The story player has set plotStep and cleared isStepFinished before this.
  void RunCameraAction(const CDCameraConfig& camConfig);
  // The player's panning and zooming are blocked while a story plays.
  void LockCamera();
  void UnlockCamera();
  // Ends the camera's following of a character.
  void UnlockToRole();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<PlotCameraManager> instance;
};

}  // namespace game
