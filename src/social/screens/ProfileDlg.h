// The profile dialog (ProfileDlg); here only its display-name field and the event that tells
// others a new display name was saved.
#pragma once

#include <string>

#include "core/events/GameEvent.h"
#include "core/record/ProfileData.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/RenameDlg.h"
#include "engine/objects/Handle.h"
#include "engine/ui/InputField.h"

namespace game {

class ProfileDlg : public BaseDialog {
 public:
  // Raised with the new name after the rename dialog saved it to the server.
  static inline GameEvent<const std::string&>& OnDisplayNameChangedEvent = RenameDlg::DisplayNameSaved;
  // Raised with the new id when the player picks another avatar or frame.
  static inline GameEvent<const std::string&>& OnAvatarChanged = ProfileChanges::AvatarChanged;
  static inline GameEvent<const std::string&>& OnFrameChanged = ProfileChanges::FrameChanged;

  engine::Handle<engine::InputField> _displayNameInput;

  // Shows the new display name.
  void UpdateProfileDisplayName(const std::string& name);

 protected:
  // An open profile shows a newly saved name at once.
  void Awake() override;
  void OnDestroy() override;

 private:
  int displayNameToken_ = 0;
};

}  // namespace game
