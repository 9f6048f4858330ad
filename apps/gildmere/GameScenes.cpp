// Scene builders of the game. The castle and game scenes are empty until their screens exist.
#include "GameScenes.h"

#include "engine/SceneManager.h"
#include "startup/StartSceneLayout.h"

namespace gildmere {

void GameScenes::Register() {
  // The start, loading, switching and logo scenes.
  game::StartSceneLayout::RegisterScenes();
  engine::SceneManager::RegisterScene(kCastleScene, [](engine::Scene&) {});
  engine::SceneManager::RegisterScene(kGameScene, [](engine::Scene&) {});
}

}  // namespace gildmere
