// The prompt that asks for feedback and opens a pre-filled mail.
#pragma once

#include <any>

#include "dialogs/RolePromptDlg.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace game {

class FeedbackDlg : public RolePromptDlg {
 public:
  static FeedbackDlg* Instance() { return instance.get(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // Shown when the slide ends.
  engine::Handle<engine::GameObject> mailImage;

  void Show() override;
  // The base show with the animator switched off: the prompt's own slide replaces it.
  void Show(const std::any& obj) override;
  // Closes at once, gives the castle back and opens the feedback mail.
  void BtnSendClick();
  // The same without the mail.
  void BtnCloseClick();
  void PressEsc(MessageDispatcherType iMessageType, const std::any& arg) override;
  using BaseDialog::Close;
  // With animation and return handling, whatever `isAnim` says.
  void Close(bool isAnim);

 protected:
  void Awake() override;

 private:
  enum class Mail { Send, Skip };
  void Leave(Mail mail);

  static inline engine::Handle<FeedbackDlg> instance;
};

}  // namespace game
