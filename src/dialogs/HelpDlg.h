// The help page over the castle; any tap closes it, and the castle's buttons and characters
// make way for it while it shows.
#pragma once

#include <any>

#include "dialogs/BaseDialog.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace game {

class HelpDlg : public BaseDialog {
 public:
  static HelpDlg* Instance() { return instance.get(); }
  static engine::GameObject& Build(engine::Transform& parent);

  using BaseDialog::Show;
  // Hides the castle's buttons and characters, then shows.
  void Show(const std::any& obj) override;
  // Shows the characters again, then closes with animation and return handling.
  void BtnCloseClicked();
  void PressEsc(MessageDispatcherType iMessageType, const std::any& arg) override;
  using BaseDialog::Close;
  // With animation and return handling, whatever `isAnim` says.
  void Close(bool isAnim);

 protected:
  void Awake() override;
  void Update() override;

 private:
  static inline engine::Handle<HelpDlg> instance;
};

}  // namespace game
