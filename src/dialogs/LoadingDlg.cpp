// The loading cover.
#include "dialogs/LoadingDlg.h"

#include "dialogs/DialogLook.h"

namespace game {

// Builds a cover with a single localized title and no button, and swallows the back key, so no
// player input handled here closes it.
engine::GameObject& LoadingDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::LoadingDlg);
  look.AddDialog<LoadingDlg>();
  DialogLook::Localize(look.title(), "LoadingDlg_Loading");
  return look.root();
}

void LoadingDlg::Awake() {
  BaseDialog::Awake();
  ClaimInstance();
}

void LoadingDlg::PressEsc(MessageDispatcherType, const BusMessage&) {}

}  // namespace game
