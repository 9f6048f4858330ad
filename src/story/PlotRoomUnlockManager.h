// The story step that opens a castle room: the castle plays the room's unlock effect and
// reports when it is over. The room is recorded as open only at the story's end.
#pragma once

#include <cstdint>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Handle.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotRoomUnlockManager : public PlotStepManager, public SingletonComponent<PlotRoomUnlockManager> {
 public:
  // The castle scene's manager; null elsewhere.
  static PlotRoomUnlockManager* Instance() { return Current(); }

  void StartUnlock(int32_t roomID, int32_t currStep);

 protected:
  void Awake() override { ClaimInstance(); }
};

}  // namespace game
