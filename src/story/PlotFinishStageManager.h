// The story step that ends a chapter: shows the stage-renovated dialog, whose reward screen
// reports when the player has seen it.
#pragma once

#include <cstdint>

#include "engine/objects/Handle.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotFinishStageManager : public PlotStepManager {
 public:
  // The castle scene's manager; null elsewhere.
  static PlotFinishStageManager* Instance() { return instance.get(); }

  void StartFinishStage(int32_t currStep);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<PlotFinishStageManager> instance;
};

}  // namespace game
