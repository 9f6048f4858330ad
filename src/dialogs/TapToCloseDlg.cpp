/*
 * Clears the castle before the base show; a pointer release seen in Update and the back key then
 * both run BtnCloseClicked, which brings the characters back before Close, so a direct call of
 * Close leaves that step out.
 */
#include "dialogs/TapToCloseDlg.h"

#include "core/hooks/CastleScreen.h"
#include "core/hooks/RoleView.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/input/Input.h"

namespace game {

void TapToCloseDlg::Show(const std::any& obj) {
  if (CastleScreen* castle = CastleScreen::Instance()) castle->HideAllBtn();
  if (RoleView* roles = RoleView::Instance()) roles->HideAllRoles();
  BaseDialog::Show(obj);
}

void TapToCloseDlg::BtnCloseClicked() {
  if (RoleView* roles = RoleView::Instance()) roles->ShowAllRoles();
  Close(true);
}

void TapToCloseDlg::PressEsc(MessageDispatcherType, const std::any&) { BtnCloseClicked(); }

void TapToCloseDlg::Close(bool /*isAnim*/) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) manager->CloseDialog(type, true, true);
}

void TapToCloseDlg::Update() {
  if (engine::Input::GetMouseButtonUp(0)) BtnCloseClicked();
}

}  // namespace game
