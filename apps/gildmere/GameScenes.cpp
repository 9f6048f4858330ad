// Scene builders of the game.
#include "GameScenes.h"

#include "castle/CastleSceneLayout.h"
#include "engine/SceneManager.h"
#include "levelui/GameSceneLayout.h"
#include "startup/StartSceneLayout.h"

namespace gildmere {

void GameScenes::Register() {
  // The start, loading, switching and logo scenes.
  game::StartSceneLayout::RegisterScenes();
  engine::SceneManager::RegisterScene(kCastleScene, &game::CastleSceneLayout::Build);
  engine::SceneManager::RegisterScene(kGameScene, &game::GameSceneLayout::Build);
}

}  // namespace gildmere
