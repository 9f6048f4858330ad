// Posting from the board rules to the level flow's queues.
#include "level/BoardMessages.h"

#include <utility>

#include "core/UpdateManager.h"
#include "level/LogicMessageEvent.h"
#include "level/RenderManager.h"
#include "level/RenderMessageEvent.h"

namespace game {

// Pairs a payload with its message type and moves it into a queue, the frame loop's for Logic and
// the render manager's for Render, dropping it when the owner of that queue does not exist.
void BoardMessages::Logic(LogicMessageType type, std::any payload) {
  if (UpdateManager* loop = UpdateManager::Instance()) {
    loop->AddMessageToLogicUpdate(LogicMessageEvent(type, std::move(payload)));
  }
}

void BoardMessages::Render(RenderMessageType type, std::any payload) {
  if (RenderManager* render = RenderManager::Instance()) {
    render->AddMessageToRenderList(RenderMessageEvent(type, std::move(payload)));
  }
}

}  // namespace game
