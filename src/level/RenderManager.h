// The game scene's render side of the board: plays the board's render messages once per frame.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "level/RenderMessageEvent.h"

namespace game {

class RenderManager : public engine::Component {
 public:
  // The game scene's render manager; null in the other scenes.
  static RenderManager* Instance() { return _instance.get(); }

  // Plays what was posted since the last render step, in posting order.
  void RenderUpdate();
  // Empties the pending and the current render-message lists; nothing else.
  void ClearData();
  // Played by the next render step, in posting order.
  void AddMessageToRenderList(RenderMessageEvent message);

  std::vector<RenderMessageEvent> renderMessageList;         // pending
  std::vector<RenderMessageEvent> currentRenderMessageList;  // being played

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<RenderManager> _instance;
};

}  // namespace game
