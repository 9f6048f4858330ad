// The story step that ends a chapter: shows the stage-renovated dialog, whose reward screen
// reports when the player has seen it.
#pragma once

#include <cstdint>

#include "core/app/SingletonComponent.h"
#include "core/hooks/ChapterEnd.h"
#include "engine/objects/Handle.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotFinishStageManager : public PlotStepManager,
                               public ChapterEnd,
                               public SingletonComponent<PlotFinishStageManager> {
 public:
  // The castle scene's manager; null elsewhere.
  static PlotFinishStageManager* Instance() { return Current(); }

  void StartFinishStage(int32_t currStep);
  void FinishStageStep() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
