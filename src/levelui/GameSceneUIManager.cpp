// The level's heads-up display.
#include "levelui/GameSceneUIManager.h"

#include "engine/Transform.h"
#include "level/GameLogic.h"

namespace game {

void GameSceneUIManager::Awake() { instance = this; }

// The target row is not drawn yet, so there is no count to show.
void GameSceneUIManager::UpdateTargetNum() {}

// Until the coin counter exists the display's own position stands for it.
engine::Vector3 GameSceneUIManager::GetGoldEndPos() const { return transform().position(); }

// The booster slots are not drawn yet: a use, good or not, only disarms the booster.
void GameSceneUIManager::DropUsed(DropType /*type*/, bool /*isSuccessful*/) {
  if (GameLogic* logic = GameLogic::Instance()) logic->SetdropType(DropType::None);
}

}  // namespace game
