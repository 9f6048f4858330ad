// The forced update notice.
#include "dialogs/ForceUpdateDlg.h"

#include "core/hooks/StoreFront.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"

namespace game {

// Builds a notice whose one button asks the store front for the game's page and leaves the dialog
// open. Build adds no close button and PressEsc has an empty body, so the way to close it is a
// call to Close from code.
engine::GameObject& ForceUpdateDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::ForceUpdateDlg);
  ForceUpdateDlg& dialog = look.AddDialog<ForceUpdateDlg>();
  engine::Handle<ForceUpdateDlg> self(dialog);
  DialogLook::Localize(look.title(), "ForceUpdateDlg_Title");
  DialogLook::Localize(look.AddText(""), "ForceUpdateDlg_Content");
  engine::Button& update = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(update), "UpdateDlg_Update");
  update.onClick.AddListener([self] {
    if (ForceUpdateDlg* d = self.get()) d->QuitBtnClick();
  });
  return look.root();
}

void ForceUpdateDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

// With no StoreFront the click does nothing.
void ForceUpdateDlg::QuitBtnClick() { if (StoreFront* store = StoreFront::Instance()) store->OpenGamePage(); }

void ForceUpdateDlg::PressEsc(MessageDispatcherType, const std::any&) {}

void ForceUpdateDlg::Close(bool /*isAnim*/) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    // The first flag is the animation and is fixed here, so Close(false) still closes with
    // animation.
    manager->CloseDialog(DialogType::ForceUpdateDlg, true, true);
  }
}

}  // namespace game
