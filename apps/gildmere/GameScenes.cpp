// Scene builders of the game. The castle and game scenes are empty until their screens exist.
#include "GameScenes.h"

#include "engine/SceneManager.h"
#include "startup/StartSceneLayout.h"

namespace gildmere {

void GameScenes::Register() {
  engine::SceneManager::RegisterScene(kStartScene, &game::StartSceneLayout::Build);
  engine::SceneManager::RegisterScene(kCastleScene, [](engine::Scene&) {});
  engine::SceneManager::RegisterScene(kGameScene, [](engine::Scene&) {});
}

}  // namespace gildmere
