// The banned-account notice.
#include "dialogs/BanAccountDlg.h"

#include "dialogs/DialogLook.h"
#include "dialogs/SupportPopUpFlow.h"

namespace game {

// Builds the notice from the shared look as a title, one text and one button, binds their texts to
// localization keys, and sends the button's click on to the support flow.
engine::GameObject& BanAccountDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::BanAccountDlg);
  BanAccountDlg& dialog = look.AddDialog<BanAccountDlg>();
  // The listener keeps this handle instead of a reference and tests it, so a click does nothing
  // once the handle comes back empty.
  engine::Handle<BanAccountDlg> self(dialog);
  DialogLook::Localize(look.title(), "BanAccountDlg_Title");
  DialogLook::Localize(look.AddText(""), "BanAccountDlg_Content");
  engine::Button& support = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(support), "BanAccountDlg_Support");
  support.onClick.AddListener([self] {
    if (BanAccountDlg* d = self.get()) d->OpenSupport();
  });
  return look.root();
}

void BanAccountDlg::OpenSupport() { SupportPopUpFlow::ShowFrom(this); }

}  // namespace game
