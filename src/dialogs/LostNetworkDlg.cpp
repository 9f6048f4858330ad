// The lost-connection notice.
#include "dialogs/LostNetworkDlg.h"

#include "core/log/DebugUtils.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"

namespace game {

// Tells the player that the connection is missing, with one OK button. That button and the back
// key both end in Close(bool), which logs and then asks the dialog manager to close the notice;
// the false they pass has no effect.
engine::GameObject& LostNetworkDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::LostNetworkDlg);
  LostNetworkDlg& dialog = look.AddDialog<LostNetworkDlg>();
  DialogLook::Localize(look.title(), "LostNetworkDlg_Title");
  DialogLook::Localize(look.AddText(""), "LostNetworkDlg_Content");
  // The listener holds a handle and checks it on each click, so a click after the dialog is gone
  // does nothing.
  engine::Handle<LostNetworkDlg> self(dialog);
  engine::Button& ok = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(ok), "LostNetworkDlg_Ok");
  ok.onClick.AddListener([self] {
    if (LostNetworkDlg* d = self.get()) d->BtnCloseClicked();
  });
  return look.root();
}

void LostNetworkDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void LostNetworkDlg::BtnCloseClicked() { Close(false); }

void LostNetworkDlg::PressEsc(MessageDispatcherType, const std::any&) { Close(false); }

void LostNetworkDlg::Close(bool /*isAnim*/) {
  // Logged before the manager is looked up, so the line appears even if nothing can be closed.
  DebugUtils::Log(DebugType::NetWork, "NetWork Faile! ");
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::LostNetworkDlg, true, true);
  }
}

}  // namespace game
