// The game scene's render side of the board.
#include "level/RenderManager.h"

namespace game {

void RenderManager::Awake() { _instance = this; }

// Nothing posts render messages yet, so there is nothing to play or to empty.
void RenderManager::RenderUpdate() {}

void RenderManager::ClearData() {}

}  // namespace game
