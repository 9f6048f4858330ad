/*
 * Builds and runs a pop-up that counts down the combo's time from the player record. The builder
 * lays out the texts and hands the dialog the one that changes; showing hides the castle's buttons
 * and the roles, and each frame then rewrites the countdown and looks for a released click. Click
 * and back key meet in BtnCloseClicked, which brings the roles back before it asks the dialog
 * manager to close; Close alone leaves them hidden.
 */
#include "castle/ComboDlg.h"

#include "core/CastleScreen.h"
#include "core/RoleView.h"
#include "core/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp.h"
#include "engine/Input.h"
#include "engine/Prefabs.h"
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
  instance = this;
}

void ComboDlg::Start() {
  BaseDialog::Start();
  ShowRemainingTime();
}

void ComboDlg::Show(const std::any& obj) {
  if (CastleScreen* castle = CastleScreen::Instance()) castle->HideAllBtn();
  if (RoleView* roles = RoleView::Instance()) roles->HideAllRoles();
  ShowRemainingTime();
  BaseDialog::Show(obj);
}

void ComboDlg::ShowRemainingTime() {
  engine::Text* text = timeText.get();
  if (text == nullptr) return;
  const UserData& record = UserDataManager::Instance().userData();
  // Length plus start gives the end: a combo of 1800 s begun 600 s ago has 1200 s left. The text
  // is emptied when no combo runs, so a stale count does not stay on screen.
  const int64_t left = record.ComboTM + record.ComboStartTM - LifeManager::LocalSeconds();
  text->SetText(UserDataManager::Instance().GetIsComboing() ? LifeManager::CountdownText(left) : "");
}

void ComboDlg::BtnCloseClicked() {
  if (RoleView* roles = RoleView::Instance()) roles->ShowAllRoles();
  Close(true);
}

void ComboDlg::PressEsc(MessageDispatcherType, const std::any&) { BtnCloseClicked(); }

void ComboDlg::Close(bool) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::ComboDlg, true, true);
  }
}

void ComboDlg::Update() {
  ShowRemainingTime();
  if (engine::Input::GetMouseButtonUp(0)) BtnCloseClicked();
}

}  // namespace game
