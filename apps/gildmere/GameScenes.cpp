// Scene builders of the game. The castle scene is empty until its screens exist.
#include "GameScenes.h"

#include "engine/SceneManager.h"
#include "levelui/GameSceneLayout.h"
#include "startup/StartSceneLayout.h"

namespace gildmere {

void GameScenes::Register() {
  // The start, loading, switching and logo scenes.
  game::StartSceneLayout::RegisterScenes();
  engine::SceneManager::RegisterScene(kCastleScene, [](engine::Scene&) {});
  engine::SceneManager::RegisterScene(kGameScene, &game::GameSceneLayout::Build);
}

}  // namespace gildmere
