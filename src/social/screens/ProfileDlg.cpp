// The profile dialog's display name.
#include "social/screens/ProfileDlg.h"

namespace game {

// Keeps the name field of an open profile in step with saved renames: Awake subscribes through a
// handle, OnDestroy removes that subscription by its token, and the field is set without raising
// its own change event.
void ProfileDlg::Awake() {
  BaseDialog::Awake();
  const engine::Handle<ProfileDlg> self(this);
  displayNameToken_ = OnDisplayNameChangedEvent.Add([self](const std::string& name) {
    if (ProfileDlg* dialog = self.get(); dialog != nullptr && dialog->isOpenning) {
      dialog->UpdateProfileDisplayName(name);
    }
  });
}

void ProfileDlg::OnDestroy() {
  OnDisplayNameChangedEvent.Remove(displayNameToken_);
  BaseDialog::OnDestroy();
}

void ProfileDlg::UpdateProfileDisplayName(const std::string& name) {
  if (_displayNameInput) _displayNameInput->SetTextWithoutNotify(name);
}

}  // namespace game
