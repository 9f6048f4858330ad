// The story step that speaks a conversation. The lines are not shown yet: a conversation step
// reports its end one frame after it starts.
#pragma once

#include <cstdint>

#include "engine/Handle.h"
#include "progression/CDConversationConfig.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotDialogManager : public PlotStepManager {
 public:
  // The castle scene's manager; null elsewhere.
  static PlotDialogManager* Instance() { return instance.get(); }

  void StartConversationAction(const CDConversationConfig& convConfig, int32_t currStep);

 protected:
  void Awake() override { instance = this; }

 private:
  static inline engine::Handle<PlotDialogManager> instance;
};

}  // namespace game
