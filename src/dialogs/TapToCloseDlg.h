// A dialog over the castle that the castle's buttons and characters make way for while it
// shows; the first release of the pointer anywhere, or the back key, closes it.
#pragma once

#include <any>

#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"

namespace game {

class TapToCloseDlg : public BaseDialog {
 public:
  using BaseDialog::Show;
  // Hides the castle's buttons and characters, then shows.
  void Show(const std::any& obj) override;
  // Shows the characters again, then closes with animation and return handling.
  void BtnCloseClicked();
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  using BaseDialog::Close;
  // With animation and return handling, whatever `isAnim` says.
  void Close(bool isAnim);

 protected:
  void Update() override;
};

}  // namespace game
