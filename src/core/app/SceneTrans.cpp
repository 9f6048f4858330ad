// Loading the target scene from the switching scene.
#include "core/app/SceneTrans.h"

#include "core/log/DebugUtils.h"
#include "core/app/GlobalVariables.h"
#include "core/app/SceneTransManager.h"
#include "core/app/SceneType.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Waits.h"

namespace game {

namespace {

// Loaded and waiting for activation; the loader's own arithmetic may land just short of 0.9.
constexpr float kLoadedProgress = 0.9f - 1e-4f;

}  // namespace

void SceneTrans::Start() {
  DebugUtils::Log(DebugType::Other, SceneTypeName(GlobalVariables::targetScene));
  StartCoroutine(LoadTarget());
}

engine::Routine SceneTrans::LoadTarget() {
  asyncMainScene = engine::SceneManager::LoadSceneAsync(SceneTypeName(GlobalVariables::targetScene));
  if (!asyncMainScene) co_return;  // logged by the loader
  asyncMainScene->SetAllowSceneActivation(false);
  co_await engine::WaitForSeconds{kHoldSeconds};
  // Let in once; the activation itself takes until the end of the frame.
  bool letIn = false;
  while (!asyncMainScene->isDone()) {
    if (!letIn && asyncMainScene->progress() >= kLoadedProgress) {
      letIn = true;
      asyncMainScene->SetAllowSceneActivation(true);
      if (SceneTransManager* scenes = SceneTransManager::Instance()) {
        scenes->OpenCurtain(SceneTransManager::AfterOpening::KeepMask);
      }
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace game
