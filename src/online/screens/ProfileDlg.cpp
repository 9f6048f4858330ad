// The profile dialog's display name.
#include "online/screens/ProfileDlg.h"

namespace game {

void ProfileDlg::UpdateProfileDisplayName(const std::string& name) {
  if (_displayNameInput) _displayNameInput->SetTextWithoutNotify(name);
}

}  // namespace game
