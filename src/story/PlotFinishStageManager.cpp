// The chapter end's part of a story.
#include "story/PlotFinishStageManager.h"

#include "progression/StageManage.h"
#include "progression/StoryHooks.h"

namespace game {

void PlotFinishStageManager::Awake() {
  instance = this;
  // The stage reward screen sits below the story.
  StoryHooks::SetFinishStageStep([] {
    if (PlotFinishStageManager* stage = PlotFinishStageManager::Instance()) stage->FinishStep();
  });
}

void PlotFinishStageManager::OnDestroy() {
  if (instance.get() == this) StoryHooks::SetFinishStageStep({});
}

void PlotFinishStageManager::StartFinishStage(int32_t currStep) {
  plotStep = currStep;
  if (StageManage* stages = StageManage::Instance()) stages->ShowStageFinish();
  isStepFinished = false;
}

}  // namespace game
