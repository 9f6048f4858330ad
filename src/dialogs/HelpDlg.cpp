// The castle's help page.
#include "dialogs/HelpDlg.h"

#include "dialogs/DialogLook.h"

namespace game {

// Builds a page of title, text and tap hint with no button or listener of its own, since it relies
// on TapToCloseDlg for closing.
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
  ClaimInstance();
}

}  // namespace game
