// The quit-level confirmation.
#include "levelui/QuitLevelDlg.h"

#include <string>

#include "analytics/AnalyticsEvents.h"
#include "core/app/GlobalVariables.h"
#include "core/config/GeneralConfig.h"
#include "core/types/GameMode.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/Prefabs.h"
#include "engine/ui/Image.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/ComboBadge.h"
#include "levelui/SettingPanel.h"
#include "progression/LifeManager.h"

namespace game {

namespace {

// The analytics of giving up stay out of the figures of players far beyond the normal range.
constexpr int32_t kMaxReportedCoins = 4'999'999;
// Both limits are inclusive and both must hold: 4,999,999 coins with 999 scrolls is still
// reported, 1,000 scrolls is not.
constexpr int32_t kMaxReportedScrolls = 999;

}  // namespace

// Ties the dialog's path to Build, so this has to run before the dialog is first created from that
// path.
void QuitLevelDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::QuitLevelDlg), &Build);
}

engine::GameObject& QuitLevelDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::QuitLevelDlg);
  QuitLevelDlg& dialog = look.AddDialog<QuitLevelDlg>();
  // The button listeners keep this handle instead of a reference and test it on each click, so a
  // click after the dialog is gone does nothing.
  const engine::Handle<QuitLevelDlg> handle(dialog);
  DialogLook::Localize(look.title(), "QuitLevelDlg_Title");
  DialogLook::Localize(look.AddText(""), "QuitLevelDlg_Content");
  engine::RectTransform& combo =
      UiShapes::Place("Combo", look.panel(), {150.0f, 150.0f}, {-380.0f, 0.0f}, {0.5f, 1.0f});
  UiShapes::Fill(UiShapes::Place("Icon", combo, {150, 150}, {0, 0}), engine::Color::white());
  // Built hidden; Show passes the badge to ComboBadge each time the dialog opens.
  combo.gameObject().SetActive(false);
  dialog.Combo = &combo.gameObject();
  // Staying first, leaving second, as the castle's quit dialog has them.
  engine::Button& play = look.AddButton("", ButtonStyle::Primary);
  play.gameObject().SetName("ContinueBtn");
  DialogLook::Localize(*DialogLook::LabelOf(play), "QuitLevelDlg_Continue");
  play.onClick.AddListener([handle] {
    if (handle) handle->CloseBtnClick();
  });
  engine::Button& quit = look.AddButton("", ButtonStyle::Danger);
  quit.gameObject().SetName("QuitBtn");
  DialogLook::Localize(*DialogLook::LabelOf(quit), "QuitLevelDlg_Quit");
  quit.onClick.AddListener([handle] {
    if (handle) handle->QuitBtnClick();
  });
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->CloseBtnClick();
  });
  return look.root();
}

void QuitLevelDlg::Awake() {
  BaseDialog::Awake();
  ClaimInstance();
}

void QuitLevelDlg::Start() { BaseDialog::Start(); }

// The icon is looked up by the child name "Icon" given in Build, so the two must change together.
// Without a badge or icon, null is passed on.
void QuitLevelDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  engine::GameObject* badge = Combo.get();
  engine::Transform* icon = badge != nullptr ? badge->transform().Find("Icon") : nullptr;
  ComboBadge::Show(badge, icon != nullptr ? icon->gameObject().GetComponent<engine::Image>() : nullptr);
}

// The one way back to the level: the continue button, the close button, the back key and Close all
// end here.
void QuitLevelDlg::CloseBtnClick() {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CloseDialog(DialogType::QuitLevelDlg, true, true);
  }
}

void QuitLevelDlg::PressEsc(MessageDispatcherType, const BusMessage&) { CloseBtnClick(); }

void QuitLevelDlg::Close(bool /*isAnim*/) { CloseBtnClick(); }

// Closes the dialog first, then takes one of three ways out: a tournament level, an untouched
// level, or a real loss. Only the loss sends the events and opens the retry screen. It also
// restarts the recovery clock if at most one life is missing: with a LifeTotal of 5, that is at 4
// or 5 lives, while at 3 the clock already running is kept.
void QuitLevelDlg::QuitBtnClick() {
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (dialogs != nullptr) dialogs->CloseDialog(DialogType::QuitLevelDlg, false, true);
  // Asked by the back key: leaving a tournament level, or one nothing was done in yet, is the
  // settings panel's own way out.
  if (GlobalVariables::CurrentGameMode == GameMode::Tournament) {
    // Returns at once, so a tournament level never reaches the events and the retry screen below.
    SettingPanel::LeaveTournamentLevel();
    return;
  }
  if (!SettingPanel::LevelTouched()) {
    SettingPanel::LeaveUntouchedLevel();
    return;
  }
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  // The limits hold back only the events; the retry screen and the recovery clock below are
  // handled for every player.
  if (record.coin <= kMaxReportedCoins && record.scrollNum <= kMaxReportedScrolls) {
    AnalyticsEvents::SendEvent("failLevel", static_cast<float>(record.level));
    if (GameLogic* logic = GameLogic::Instance()) logic->StartAnalyticsIEnumerator(2);
    // The flag in the record keeps these two events from being sent at every loss without lives.
    if (record.life <= 0 && !record.NoLifeLevelSend) {
      const AnalyticsEvents::Attributes level = {{"NoLifeLevel", std::to_string(record.level)}};
      AnalyticsEvents::SendEvent("NoLifeLevel", level);
      AnalyticsEvents::SendEvent("NoLifeLevelCalculate", level, record.level);
      record.NoLifeLevelSend = true;
      // Saved right after the flag is set, so that it is not lost if the game closes before
      // another save.
      records.Save(true);
    }
  }
  if (dialogs != nullptr) dialogs->ShowDialog(DialogType::EnterGameDlg, int32_t{2}, DialogType::None);
  // The recovery clock starts again from the moment the level was given up.
  if (record.life >= GeneralConfig::LifeTotal - 1) record.lifeConsumeTime = LifeManager::LocalSeconds();
}

}  // namespace game
