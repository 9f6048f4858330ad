// The chapter end's part of a story.
#include "story/PlotFinishStageManager.h"

#include "progression/StageManage.h"

namespace game {

void PlotFinishStageManager::Awake() {
  ClaimInstance();
  // The stage reward screen sits below the story.
  ChapterEnd::SetProvider([]() -> ChapterEnd* { return PlotFinishStageManager::Instance(); });
}

void PlotFinishStageManager::OnDestroy() {
  if (IsInstance()) ChapterEnd::SetProvider({});
}

void PlotFinishStageManager::FinishStageStep() { FinishStep(); }

void PlotFinishStageManager::StartFinishStage(int32_t currStep) {
  plotStep = currStep;
  if (StageManage* stages = StageManage::Instance()) stages->ShowStageFinish();
  isStepFinished = false;
}

}  // namespace game
