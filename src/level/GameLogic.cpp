// The level controller of the game scene: its level state and the move search.
#include "level/GameLogic.h"

#include <utility>

#include "board/Element.h"
#include "rules/RemoveCheckInfo.h"

namespace game {

void GameLogic::Awake() { _instance = this; }

void GameLogic::SetTotleMoveCount(int32_t value) {
  totleMoveCount = value;
  if (totleMoveCount < levelData.move) isDestroyAnyThing = true;
}

void GameLogic::SettipTarget(std::shared_ptr<RemoveCheckInfo> value) {
  _tipTarget = std::move(value);
  if (_tipTarget) EffectTipTarget = _tipTarget;
}

void GameLogic::SetBomb(Element* value) {
  bomb = value;
  if (value != nullptr) EffectTipBomb = value;
}

void GameLogic::SetLevelInfo() {
  tarIDArray.assign(1, 0);
  for (std::size_t i = 0; i < levelData.targetList.size(); ++i) {
    if (levelData.targetList[i] != 0) tarIDArray.push_back(static_cast<int32_t>(i));
  }
}

}  // namespace game
