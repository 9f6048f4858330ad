// Posting from the board rules to the frame loop's queue and the render side.
#include "board/BoardMessages.h"

#include <utility>

#include "core/app/UpdateManager.h"
#include "core/hooks/BoardSteps.h"

namespace game {

void BoardMessages::Logic(LogicMessageEvent message) {
  if (UpdateManager* loop = UpdateManager::Instance()) loop->AddMessageToLogicUpdate(std::move(message));
}

void BoardMessages::Render(RenderMessageType type, RenderPayload payload) {
  // Outside the game scene (editor, tools) nothing may have registered to play the effects.
  if (BoardSteps* steps = BoardSteps::Instance()) steps->PostRender(RenderMessageEvent(type, std::move(payload)));
}

}  // namespace game
