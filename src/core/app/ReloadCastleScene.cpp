// Reloading the castle behind the loading scene.
#include "core/app/ReloadCastleScene.h"

#include <string>

#include "core/app/GlobalVariables.h"
#include "engine/math/Random.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Waits.h"

namespace game {

// Shows a first bar value and a random text, then loads the castle scene in a routine that moves
// the bar each frame until the load is done.
void ReloadCastleScene::Start() {
  if (loadingBar) loadingBar->SetValue(0.1f);
  if (loadingText) loadingText->SetKeyString("MainLoadingText" + std::to_string(engine::Random::Range(1, 6)));
  StartCoroutine(LoadCastle());
}

engine::Routine ReloadCastleScene::LoadCastle() {
  GlobalVariables::SetComboNum(0);
  asyncMainScene = engine::SceneManager::LoadSceneAsync(kCastleScenePath);
  if (!asyncMainScene) co_return;  // logged by the loader
  while (!asyncMainScene->isDone()) {
    // The added 0.1 matches the value set in Start, so the bar does not fall back when progress is
    // still 0; progress 0.5 shows as 0.6.
    if (loadingBar) loadingBar->SetValue(asyncMainScene->progress() + 0.1f);
    co_await engine::NextFrame{};
  }
}

}  // namespace game
