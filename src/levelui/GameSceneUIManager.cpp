// The level's heads-up display.
#include "levelui/GameSceneUIManager.h"

#include "engine/Transform.h"

namespace game {

void GameSceneUIManager::Awake() { instance = this; }

// The target row is not drawn yet, so there is no count to show.
void GameSceneUIManager::UpdateTargetNum() {}

// Until the coin counter exists the display's own position stands for it.
engine::Vector3 GameSceneUIManager::GetGoldEndPos() const { return transform().position(); }

}  // namespace game
