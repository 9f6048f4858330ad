// The room's part of a story.
#include "story/PlotRoomUnlockManager.h"

namespace game {

void PlotRoomUnlockManager::StartUnlock(int32_t roomID, int32_t currStep) {
  (void)roomID;
  BeginStep(currStep);
  // The castle's rooms and their unlock effect come with the room manager.
  FinishStepNextFrame();
}

}  // namespace game
