// The game scene's render side of the board.
#include "level/RenderManager.h"

#include <iterator>
#include <utility>

namespace game {

void RenderManager::Awake() { _instance = this; }

// No message has a visual effect yet: a step takes the pending messages and lets them go.
void RenderManager::RenderUpdate() {
  if (renderMessageList.empty()) return;
  currentRenderMessageList.insert(currentRenderMessageList.end(),
                                  std::make_move_iterator(renderMessageList.begin()),
                                  std::make_move_iterator(renderMessageList.end()));
  renderMessageList.clear();
  currentRenderMessageList.clear();
}

void RenderManager::ClearData() {
  renderMessageList.clear();
  currentRenderMessageList.clear();
}

void RenderManager::AddMessageToRenderList(RenderMessageEvent message) {
  renderMessageList.push_back(std::move(message));
}

}  // namespace game
