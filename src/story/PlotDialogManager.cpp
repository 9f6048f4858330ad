// The conversation's part of a story.
#include "story/PlotDialogManager.h"

namespace game {

void PlotDialogManager::StartConversationAction(const CDConversationConfig& convConfig, int32_t currStep) {
  (void)convConfig;
  BeginStep(currStep);
  FinishStepNextFrame();
}

}  // namespace game
