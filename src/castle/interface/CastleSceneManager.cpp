// The castle scene's start and its development keys.
#include "castle/interface/CastleSceneManager.h"

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/interface/DailyBonusDlg.h"
#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraControl.h"
#include "core/assets/AudioManager.h"
#include "core/log/DebugUtils.h"
#include "core/app/SceneTransition.h"
#include "core/app/Timer.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Application.h"
#include "engine/input/Input.h"
#include "levelui/TutorialManager.h"

namespace game {

// Starts the castle once the display exists, and switches between the normal display and two
// authoring tools. Awake claims the shared instance, stores the display and schedules the curtain;
// Start hides the story tool, starts the music and sets off the display's arrival sequence, which
// calls back into ShowDailyBonus. Each toggle flips its mode flag and then hides or restores the
// display to match, and in development builds Update reaches them from keys.
void CastleSceneManager::Awake() {
  ClaimInstance();
  // The display wakes first: the scene builds it before this manager.
  sceneUI = CastleSceneUIManager::Instance();
  engine::Application::SetTargetFrameRate(kFrameRate);
  Timer::Schedule(this, kFadeInDelay, [] {
    if (SceneTransition* curtain = SceneTransition::Instance()) curtain->PlayFadeInAnim();
  });
}

void CastleSceneManager::Start() {
  if (engine::GameObject* director = cinemaDirector.get()) director->SetActive(false);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioMusic("music_castle");
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->ShowUI();
  // The first pointers after the first win, and the press-and-hold pointer when the game was
  // left between the garden gate's story and it (it would never come again otherwise).
  const int32_t progress = UserDataManager::Instance().userData().tutorialProgress;
  if (progress == kCastleTutorialProgress || progress == kHoldTutorialProgress) {
    if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->ShowTutorial();
  }
}

void CastleSceneManager::OnDestroy() {
  ReleaseInstance();
}

void CastleSceneManager::OnApplicationPause(bool paused) {
  DebugUtils::Log(DebugType::Other, paused ? "CastleScene paused" : "CastleScene resumed");
}

void CastleSceneManager::ShowUI() {
  // This is not the display's own ShowUI: the object is only made active, and the arrival checks
  // do not run.
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->gameObject().SetActive(true);
}

void CastleSceneManager::ToggleCinemaShow() {
  cinemaMode = !cinemaMode;
  if (engine::GameObject* director = cinemaDirector.get()) director->SetActive(cinemaMode);
  // The tool holds the castle camera while it is open; let go, the camera drops its delayed moves.
  CameraControl* control = CameraControl::Instance();
  // The camera is reached through CameraControl. If either is absent the camera step is skipped,
  // but the display below is still switched.
  if (Camera3DManager* camera = control != nullptr ? control->camera3D.get() : nullptr) {
    if (cinemaMode) {
      camera->UnderCinemaControl();
    } else {
      camera->ReleaseCinemaControl();
    }
  }
  CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  if (display == nullptr) return;
  if (cinemaMode) {
    display->HideUI();
  } else {
    // Only activates the object again; calling the display's ShowUI here would repeat the whole
    // arrival sequence.
    display->gameObject().SetActive(true);
  }
}

void CastleSceneManager::ToggleIdleActionEditor() {
  if (engine::GameObject* editor = idleActionDirector.get()) editor->SetActive(true);
  IdleEditorMode = !IdleEditorMode;
  CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  if (display == nullptr) return;
  if (IdleEditorMode) {
    // Only the buttons slide away; the display itself stays active.
    display->HideAllBtn();
  } else {
    display->ShowAllBtn();
  }
}

void CastleSceneManager::Update() {
#ifdef GM_DEV_BUILD
  // A development build alone is not enough, the scene's flag must be set too. The chain below
  // acts on one key per frame, the earlier one first.
  if (!IsInDevelopment) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Q)) {
    if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->GrantDevUnlimitedLives();
  } else if (engine::Input::GetKeyDown(engine::KeyCode::D)) {
    ToggleCinemaShow();
  } else if (engine::Input::GetKeyDown(engine::KeyCode::H)) {
    // Flips only the tool's object; cinemaMode, the camera and the display stay as they are.
    if (engine::GameObject* director = cinemaDirector.get()) director->SetActive(!director->activeSelf());
  } else if (engine::Input::GetKeyDown(engine::KeyCode::S)) {
    ToggleIdleActionEditor();
  }
#endif
}

bool CastleSceneManager::ShowDailyBonus() { return DailyBonusDlg::OpenIfDue(); }

}  // namespace game
