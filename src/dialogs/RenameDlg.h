// The rename dialog (RenameDlg): a title, a text field, a confirm and a close button, for three
// names: the castle's and the cat's, kept in the player record and sent to the legacy name
// service, and the player's public display name, kept on the game server. The mode is the
// whole-number argument of the showing.
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "core/events/GameEvent.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class LocalizationText;

class RenameDlg : public BaseDialog, public SingletonComponent<RenameDlg> {
 public:
  // Raised with the new name after it was saved to the server (the profile dialog shows it as
  // ProfileDlg::OnDisplayNameChangedEvent).
  static inline GameEvent<const std::string&> DisplayNameSaved;

  // The modes (`showType`).
  static constexpr int32_t CastleNameType = 0;
  static constexpr int32_t CatNameType = 1;
  static constexpr int32_t DisplayNameType = 2;
  // Display names, in UTF-16 units once trimmed.
  static constexpr int32_t MinDisplayNameLength = 3;
  static constexpr int32_t MaxDisplayNameLength = 20;

  engine::Handle<LocalizationText> titleText;
  engine::Handle<engine::Button> closeBtn;
  engine::Handle<engine::InputField> nameInput;
  int32_t showType = 0;
  std::string defaultDisplayName = "بی نام";

  // Stored when the dialog wakes; null before.
  static RenameDlg* Instance() { return Current(); }

  // The dialog's template.
  static engine::GameObject& Build(engine::Transform& parent);

  using BaseDialog::Show;
  // Refuses (does not show) an argument that is not a whole number.
  void Show(const std::any& obj) override;
  // The back key closes as the close button does.
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  using BaseDialog::Close;
  // Asks the manager to close this dialog with animation and return handling; the argument is
  // not used.
  void Close(bool isAnim);

  // Closes without saving, except while a story plays: then it confirms.
  void BtnCloseClicked();
  // Castle and cat names are stored as typed; the display name is checked and sent to the
  // server first, and the dialog stays open when either refuses it.
  void PlayBtnClicked();
  // Keeps the display name within MaxDisplayNameLength while it is typed.
  void OnDisplayNameInputChanged(const std::string& text);
  // True when `name` may be a display name; otherwise `errorMessage` says why.
  bool ValidateDisplayName(const std::string& name, std::string& errorMessage) const;
  // The error pop-up with the message.
  void ShowValidationError(const std::string& message);

 protected:
  void Awake() override;

 private:
  engine::Routine LoadDisplayName();
  engine::Routine SaveDisplayName();
  // Confirms a castle (0) or cat (1) name.
  void SaveLocalName();
};

}  // namespace game
