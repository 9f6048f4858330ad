// The castle's help page.
#include "dialogs/HelpDlg.h"

#include "core/CastleScreen.h"
#include "core/RoleView.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp.h"
#include "engine/Input.h"

namespace game {

engine::GameObject& HelpDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::HelpDlg);
  look.AddDialog<HelpDlg>();
  DialogLook::Localize(look.title(), "HelpDlg_Title");
  DialogLook::Localize(look.AddText(""), "HelpDlg_Content");
  DialogLook::Localize(look.AddText("", TextRole::Note), "HelpDlg_TapToClose");
  return look.root();
}

void HelpDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void HelpDlg::Show(const std::any& obj) {
  if (CastleScreen* castle = CastleScreen::Instance()) castle->HideAllBtn();
  if (RoleView* roles = RoleView::Instance()) roles->HideAllRoles();
  BaseDialog::Show(obj);
}

void HelpDlg::BtnCloseClicked() {
  if (RoleView* roles = RoleView::Instance()) roles->ShowAllRoles();
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::HelpDlg, true, true);
  }
}

void HelpDlg::PressEsc(MessageDispatcherType, const std::any&) { BtnCloseClicked(); }

void HelpDlg::Close(bool /*isAnim*/) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::HelpDlg, true, true);
  }
}

void HelpDlg::Update() {
  if (engine::Input::GetMouseButtonUp(0)) BtnCloseClicked();
}

}  // namespace game
