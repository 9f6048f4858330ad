// The room's part of a story.
#include "story/PlotRoomUnlockManager.h"

#include "castle/scene/CastleManager.h"

namespace game {

void PlotRoomUnlockManager::StartUnlock(int32_t roomID, int32_t currStep) {
  BeginStep(currStep);
  if (CastleManager* castle = CastleManager::Instance()) {
    castle->UnlockRoom(roomID);
    return;
  }
  // No castle rooms in this scene: nothing to wait for.
  FinishStepNextFrame();
}

}  // namespace game
