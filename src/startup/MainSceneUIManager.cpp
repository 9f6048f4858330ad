// The start menu's play button and back key.
#include "startup/MainSceneUIManager.h"

#include "analytics/AnalyticsEvents.h"
#include "core/log/DebugUtils.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/SceneTransition.h"
#include "core/app/Timer.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseUI.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Waits.h"
#include "startup/InitGame/InitGame.h"

namespace game {

namespace {

// Lets the start menu hand over to a scene whose loading the boot object has already begun. Start
// hooks the back key to the message bus and OnDestroy takes it off again. A play click chooses
// between InitGame's two held load operations by the saved tutorial progress, and this helper
// releases the chosen one or logs that it was never preloaded.
void AllowActivation(const std::shared_ptr<engine::AsyncOperation>& operation, std::string_view which) {
  if (operation) {
    operation->SetAllowSceneActivation(true);
  } else {
    DebugUtils::LogError(DebugType::UI, "Play: the " + std::string(which) + " scene was not preloaded");
  }
}

}  // namespace

void MainSceneUIManager::Start() {
  MessageDispatcher::Instance().RegisterMessageHandler(MessageDispatcherType::PressEsc,
                                                       MessageHandler(this, &MainSceneUIManager::PressEsc));
  BaseUI::AddButtonSounds(gameObject());
}

void MainSceneUIManager::OnDestroy() {
  // Names the same object and method as Start did; without it the bus would keep a handler bound
  // to a destroyed component.
  MessageDispatcher::Instance().UnRegisterMessageHandler(MessageDispatcherType::PressEsc,
                                                         MessageHandler(this, &MainSceneUIManager::PressEsc));
}

void MainSceneUIManager::PlayBtnClick() {
  AnalyticsEvents::SendEvent("OnClickPlayButton");
  InitGame* boot = InitGame::Instance();
  if (boot == nullptr) {
    DebugUtils::LogError(DebugType::UI, "Play: no boot object holds the preloaded scene");
    return;
  }
  // An exact match: any other progress, lower or higher, goes to the castle.
  if (UserDataManager::Instance().userData().tutorialProgress == InitGame::kGameSceneTutorialProgress) {
    AllowActivation(boot->asyncGameScene, "game");
    return;
  }
  if (SceneTransition* fade = SceneTransition::Instance()) fade->PlayFadeOutAnim();
  // Runs with or without a curtain. The boot object is looked up again when the time is up, since
  // it may have gone during the half second.
  Timer::Schedule(this, kFadeSeconds, [] {
    if (InitGame* game = InitGame::Instance()) AllowActivation(game->asyncMainScene, "castle");
  });
}

void MainSceneUIManager::PressEsc(MessageDispatcherType, const std::any&) {
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  // Keeps a repeated back key from stacking a second quit dialog.
  if (dialogs == nullptr || dialogs->IsDialogShowing()) return;
  dialogs->ShowDialog(DialogType::QuitGameDlg, {}, DialogType::None);
}

engine::Routine MainSceneUIManager::LoadCastleScene() {
  asyncCastleScene = engine::SceneManager::LoadSceneAsync(InitGame::kCastleScenePath);
  if (!asyncCastleScene) co_return;
  asyncCastleScene->SetAllowSceneActivation(false);
  const std::shared_ptr<engine::AsyncOperation> operation = asyncCastleScene;
  while (!operation->isDone()) co_await engine::NextFrame{};
  co_await operation;
}

}  // namespace game
