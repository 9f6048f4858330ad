// The story step that opens a castle room: the castle plays the room's unlock effect and
// reports when it is over. The room is recorded as open only at the story's end.
#pragma once

#include <cstdint>

#include "engine/objects/Handle.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotRoomUnlockManager : public PlotStepManager {
 public:
  // The castle scene's manager; null elsewhere.
  static PlotRoomUnlockManager* Instance() { return instance.get(); }

  void StartUnlock(int32_t roomID, int32_t currStep);

 protected:
  void Awake() override { instance = this; }

 private:
  static inline engine::Handle<PlotRoomUnlockManager> instance;
};

}  // namespace game
