// The castle display's static reference and what dialogs ask of it.
#include "castle/CastleSceneUIManager.h"

#include "core/GlobalVariables.h"

namespace game {

void CastleSceneUIManager::Awake() {
  BaseUIManager::Awake();
  instance = this;
}

void CastleSceneUIManager::HideAllBtn() { HideTaskAndEnterGameBtn(); }

void CastleSceneUIManager::HideTaskAndEnterGameBtn() {}

void CastleSceneUIManager::CancelMaskCastleUI() { GlobalVariables::IsMaskCastleUI = false; }

}  // namespace game
