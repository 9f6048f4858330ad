/*
 * On waking, registers itself as current, takes the castle's UI manager as its interface and sets
 * the frame rate.
 */
#include "tools/chapter/DirectorSceneManager.h"

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "engine/system/Application.h"

namespace game {

void DirectorSceneManager::Awake() {
  ClaimInstance();
  sceneUI = CastleSceneUIManager::Instance();
  engine::Application::SetTargetFrameRate(kFrameRate);
}

}  // namespace game
