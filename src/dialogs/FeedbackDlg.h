// The prompt that asks for feedback and opens a pre-filled mail.
#pragma once

#include "core/app/SingletonComponent.h"
#include "dialogs/RolePromptDlg.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class FeedbackDlg : public RolePromptDlg, public SingletonComponent<FeedbackDlg> {
 public:
  static FeedbackDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // Shown when the slide ends.
  engine::Handle<engine::GameObject> mailImage;

  // Closes at once, gives the castle back and opens the feedback mail.
  void BtnSendClick();
  // The same without the mail.
  void BtnCloseClick() override;

 protected:
  void Awake() override;
  engine::Handle<engine::GameObject> SlideIcon() const override { return mailImage; }

 private:
  enum class Mail { Send, Skip };
  void Leave(Mail mail);
};

}  // namespace game
