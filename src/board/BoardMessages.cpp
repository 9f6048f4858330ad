// Posting from the board rules to the frame loop's queue and the render side.
#include "board/BoardMessages.h"

#include <utility>

#include "core/app/UpdateManager.h"
#include "engine/system/Debug.h"

namespace game {
namespace {

BoardMessages::RenderSink& Sink() {
  static BoardMessages::RenderSink sink;
  return sink;
}

bool& DropLogged() {
  static bool logged = false;
  return logged;
}

}  // namespace

void BoardMessages::Logic(LogicMessageEvent message) {
  if (UpdateManager* loop = UpdateManager::Instance()) loop->AddMessageToLogicUpdate(std::move(message));
}

void BoardMessages::Render(RenderMessageType type, RenderPayload payload) {
  if (const RenderSink& sink = Sink()) {
    sink(RenderMessageEvent(type, std::move(payload)));
    return;
  }
  // Outside the game scene (editor, tools) nothing plays the board's effects.
  if (!std::exchange(DropLogged(), true)) {
    engine::Debug::Log("BoardMessages: no render side; render messages are dropped");
  }
}

void BoardMessages::SetRenderSink(RenderSink sink) {
  Sink() = std::move(sink);
  DropLogged() = false;
}

}  // namespace game
