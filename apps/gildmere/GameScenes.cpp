// Scene builders of the game.
#include "GameScenes.h"

#include "castle/interface/CastleSceneLayout.h"
#include "engine/objects/SceneManager.h"
#include "levelui/GameSceneLayout.h"
#include "startup/StartSceneLayout.h"
#include "story/CastleStoryLayout.h"

namespace gildmere {

void GameScenes::Register() {
  // The start, loading, switching and logo scenes.
  game::StartSceneLayout::RegisterScenes();
  engine::SceneManager::RegisterScene(kCastleScene, [](engine::Scene& scene) {
    game::CastleSceneLayout::Build(scene);
    game::CastleStoryLayout::Build();
  });
  engine::SceneManager::RegisterScene(kGameScene, &game::GameSceneLayout::Build);
}

}  // namespace gildmere
