// Scene builders of the game. The start scene is empty until the boot object is written.
#include "GameScenes.h"

#include "engine/SceneManager.h"

namespace gildmere {

void GameScenes::Register() {
  engine::SceneManager::RegisterScene(kStartScene, [](engine::Scene&) {});
}

}  // namespace gildmere
