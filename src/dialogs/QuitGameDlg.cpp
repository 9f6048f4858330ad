// The quit question.
#include "dialogs/QuitGameDlg.h"

#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"

namespace game {

namespace {

// Builds the quit question and routes its answers. The stay button, the back key and Close() end
// in one helper that asks the dialog manager to close this dialog type, while the quit button
// closes first and then ends the application. The helper does nothing when there is no manager,
// but quitting still goes ahead.
void CloseQuitDialog() {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::QuitGameDlg, true, true);
  }
}

}  // namespace

engine::GameObject& QuitGameDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::QuitGameDlg);
  QuitGameDlg& dialog = look.AddDialog<QuitGameDlg>();
  // The listeners hold a handle and test it on each click, so a click that finds the dialog gone
  // does nothing.
  engine::Handle<QuitGameDlg> self(dialog);
  DialogLook::Localize(look.title(), "QuitGameDlg_Title");
  DialogLook::Localize(look.AddText(""), "QuitGameDlg_Content");
  engine::Button& stay = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(stay), "QuitGameDlg_Stay");
  stay.onClick.AddListener([self] {
    if (QuitGameDlg* d = self.get()) d->CloseBtnClick();
  });
  engine::Button& quit = look.AddButton("", ButtonStyle::Danger);
  DialogLook::Localize(*DialogLook::LabelOf(quit), "QuitGameDlg_Quit");
  quit.onClick.AddListener([self] {
    if (QuitGameDlg* d = self.get()) d->QuitBtnClick();
  });
  return look.root();
}

void QuitGameDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void QuitGameDlg::QuitBtnClick() {
  CloseQuitDialog();
  GoHome2();
}

void QuitGameDlg::CloseBtnClick() { CloseQuitDialog(); }

void QuitGameDlg::PressEsc(MessageDispatcherType, const std::any&) { CloseQuitDialog(); }

void QuitGameDlg::Close() { CloseQuitDialog(); }

void QuitGameDlg::GoHome2() { engine::Application::Quit(); }

}  // namespace game
