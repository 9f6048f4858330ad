// The level-complete banner.
#include "levelui/CongratulationDlg.h"

#include <memory>

#include "core/app/ActionUpdate.h"
#include "core/assets/AudioManager.h"
#include "core/events/MessageDispatcher.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/Prefabs.h"
#include "engine/ui/Button.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
#include "rules/GetHaveElementAndCellTool.h"

namespace game {

namespace {

// Above the top of a 1920 tall screen.
constexpr engine::Vector2 kRestPosition{0.0f, 1400.0f};
constexpr engine::Vector2 kBannerSize{960.0f, 360.0f};

// Something is left for the bonus phase to play: a bomb on the board or a move not used.
bool BonusHasSomethingToPlay() {
  // Without a running level there is nothing to play. Otherwise one bomb on the board is enough,
  // and so is a move count that differs from the level's allowance: 25 against 25 with no bomb
  // gives false, 25 against 22 gives true.
  const GameLogic* logic = GameLogic::Instance();
  if (logic == nullptr) return false;
  const Board* board = logic->currentBoard.get();
  const bool bombs = board != nullptr && !GetHaveElementAndCellTool::GetBombCellList(*board).empty();
  return bombs || logic->levelData.move != logic->TotleMoveCount();
}

}  // namespace

void CongratulationDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::CongratulationDlg), &Build);
}

// Builds the banner straight from shapes, without the dialog frame, so the type, which the close
// call names, is set by hand here. The root is stretched and the banner is a child of it.
engine::GameObject& CongratulationDlg::Build(engine::Transform& parent) {
  engine::RectTransform& root = UiShapes::Rect(DialogTypeName(DialogType::CongratulationDlg), parent);
  UiShapes::Stretch(root);
  engine::RectTransform& banner = UiShapes::Place("BG", root, kBannerSize, kRestPosition);
  UiShapes::Fill(banner, DialogLook::kTitleBar);
  UiShapes::Fill(UiShapes::Place("Inner", banner, kBannerSize - engine::Vector2{40.0f, 40.0f}, {0, 0}),
                 DialogLook::kPanel);
  TextLabel& title = UiShapes::Label(UiShapes::Place("Title", banner, {860.0f, 200.0f}, {0, 0}), 96,
                                     DialogLook::kBodyText);
  title.SetFontStyle(engine::FontStyle::Bold);
  DialogLook::Localize(title, "CongratulationDlg_Title");
  CongratulationDlg& dialog = root.gameObject().AddComponent<CongratulationDlg>();
  dialog.type = DialogType::CongratulationDlg;
  dialog.BG = &banner;
  // Read back from the placed banner, so the stored position agrees with kRestPosition, off the
  // screen.
  dialog.pos = banner.localPosition();
  return root.gameObject();
}

void CongratulationDlg::Awake() {
  SlidingBanner::Awake();
  instance = this;
}

void CongratulationDlg::Show(const std::any&) {
  // Stays false until the SlideIn callback sets it, so the check it guards is held back while the
  // banner is still moving in.
  isCanCheck = false;
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlayAudioEffect("congratulations", false, 1.0f);
    audio->PlayAudioMusic("music_game_win");
  }
  isAniming = false;
  isCanClose = true;
  isCanOpen = false;
  if (GameSceneUIManager* display = GameSceneUIManager::Instance()) {
    // The settings button is disabled and an open settings panel is closed, so the settings do not
    // come up while the banner plays.
    if (engine::GameObject* setting = display->btnSetting.get()) {
      if (auto* button = setting->GetComponent<engine::Button>()) button->SetEnabled(false);
    }
    if (engine::GameObject* panel = display->settingPanel.get()) panel->SetActive(false);
  }
  SlideIn([this] { isCanCheck = true; });
  // Tells the listeners that the player may not play while the banner is up.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, false);
  gameObject().SetActive(true);
  StartHideTimer(kShowTime);
}

void CongratulationDlg::CloseAtOnce() {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CloseDialog(DialogType::CongratulationDlg, true, true);
  }
}

// The close comes first, so each early return below still leaves the banner closed and merely
// skips the prompt. Progress 6 returns here; progress 7 goes on to the test for bombs and moves.
void CongratulationDlg::FinishClose() {
  CloseAtOnce();
  if (UserDataManager::Instance().GetProgress() <= kLastLevelWithoutSkip) return;
  if (!BonusHasSomethingToPlay()) return;
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  // The item captures nothing of the banner, which is already closing. It looks up the level's
  // display when the delay has passed, and if the display is gone by then it ends without arming
  // the skip.
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([elapsed = 0.0f](float dt) mutable {
    if (elapsed > kSkipPromptDelay) {
      if (GameSceneUIManager* display = GameSceneUIManager::Instance()) display->SetisCanSkipFinish(true);
      return true;
    }
    elapsed += dt;
    return false;
  }));
}

}  // namespace game
