// The optional update notice.
#include "dialogs/UpdateDlg.h"

#include "core/events/MessageDispatcher.h"
#include "core/hooks/StoreFront.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"

namespace game {

engine::GameObject& UpdateDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::UpdateDlg);
  UpdateDlg& dialog = look.AddDialog<UpdateDlg>();
  // Both buttons capture this handle and look the dialog up on each press, so a press that finds
  // it gone does nothing.
  engine::Handle<UpdateDlg> self(dialog);
  DialogLook::Localize(look.title(), "UpdateDlg_Title");
  DialogLook::Localize(look.AddText(""), "UpdateDlg_Content");
  engine::Button& update = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(update), "UpdateDlg_Update");
  update.onClick.AddListener([self] {
    if (UpdateDlg* d = self.get()) d->QuitBtnClick();
  });
  engine::Button& later = look.AddButton("", ButtonStyle::Secondary);
  DialogLook::Localize(*DialogLook::LabelOf(later), "UpdateDlg_Later");
  later.onClick.AddListener([self] {
    if (UpdateDlg* d = self.get()) d->Close(true);
  });
  return look.root();
}

void UpdateDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

// Despite its name it neither quits nor closes anything; without a StoreFront the press has no
// effect.
void UpdateDlg::QuitBtnClick() { if (StoreFront* store = StoreFront::Instance()) store->OpenGamePage(); }

// Leads to the same close as the later button, since Close ignores the differing argument.
void UpdateDlg::PressEsc(MessageDispatcherType, const std::any&) { Close(false); }

void UpdateDlg::Close(bool /*isAnim*/) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::UpdateDlg, true, true);
  }
}

// Sends the message and nothing more: the notice is not closed here, and Close does not call this,
// so a caller wanting both must ask for both.
void UpdateDlg::LoadData() { MessageDispatcher::Instance().SendMessage(MessageDispatcherType::StartLoadData); }

}  // namespace game
