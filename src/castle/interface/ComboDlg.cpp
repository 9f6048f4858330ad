/*
 * Builds the combo pop-up in code and keeps its time line current. RegisterPrefab files Build
 * under the dialog's resource path, and Build leaves a handle to the time text in the dialog.
 * Start, Show and Update then refresh that text from the player's record.
 */
#include "castle/interface/ComboDlg.h"

#include "core/text/LanguageConfig.h"
#include "core/text/TextLabel.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "engine/objects/Prefabs.h"
#include "progression/LifeManager.h"

namespace game {

void ComboDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::ComboDlg), &ComboDlg::Build);
}

engine::GameObject& ComboDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::ComboDlg);
  ComboDlg& dialog = look.AddDialog<ComboDlg>();
  DialogLook::Localize(look.title(), "ComboDlg_Title");
  DialogLook::Localize(look.AddText(""), "ComboDlg_Content");
  dialog.timeText = &look.AddText("");
  DialogLook::Localize(look.AddText("", TextRole::Note), "HelpDlg_TapToClose");
  return look.root();
}

void ComboDlg::Awake() {
  BaseDialog::Awake();
  ClaimInstance();
}

void ComboDlg::Start() {
  BaseDialog::Start();
  ShowRemainingTime();
}

void ComboDlg::Show(const std::any& obj) {
  // Refreshed before the base class shows the dialog, so it does not open with an old time.
  ShowRemainingTime();
  TapToCloseDlg::Show(obj);
}

void ComboDlg::ShowRemainingTime() {
  engine::Text* text = timeText.get();
  if (text == nullptr) return;
  const UserData& record = UserDataManager::Instance().userData();
  const int64_t left = record.ComboTM + record.ComboStartTM - LifeManager::LocalSeconds();
  // The flag decides, not the sum: after TurnOff the sum is negative and the line is left empty.
  // While running, a start at 1000, a length of 600 and a clock at 1540 give 60 seconds.
  if (!UserDataManager::Instance().GetIsComboing()) {
    text->SetText("");
    return;
  }
  const std::string time = LifeManager::CountdownText(left);
  text->SetText(LanguageConfig::Format("ComboDlg_TimeLeft", {time}));
}

void ComboDlg::Update() {
  ShowRemainingTime();
  TapToCloseDlg::Update();
}

}  // namespace game
