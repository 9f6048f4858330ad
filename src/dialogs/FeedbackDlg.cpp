// The feedback prompt.
#include "dialogs/FeedbackDlg.h"

#include "core/log/DebugUtils.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/Function.h"
#include "engine/system/Resources.h"

namespace game {

// Builds the feedback prompt and handles its two ways out. Both buttons end in Leave, which closes
// the dialog without animation, restores the castle and then, for the send button alone, asks
// Function to open the mail. The button listeners hold a handle and test it first, so a click that
// arrives after the dialog is gone does nothing.
engine::GameObject& FeedbackDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::FeedbackDlg);
  FeedbackDlg& dialog = look.AddDialog<FeedbackDlg>();
  DialogLook::Localize(look.AddText(""), "FeedbackDlg_Content");
  engine::Image& mail = look.AddIcon({160, 120});
  mail.SetSprite(engine::Resources::LoadSprite("Textures/Elements2/mail"));
  dialog.mailImage = &mail.gameObject();
  const engine::Handle<FeedbackDlg> handle(dialog);
  engine::Button& send = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(send), "FeedbackDlg_Send");
  send.onClick.AddListener([handle] {
    if (handle) handle->BtnSendClick();
  });
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->BtnCloseClick();
  });
  BuildPresenter(look, dialog, "FeedbackDlg_Title", "RolePromptDlg_SpeakerName");
  return look.root();
}

void FeedbackDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void FeedbackDlg::BtnSendClick() { Leave(Mail::Send); }

void FeedbackDlg::BtnCloseClick() { Leave(Mail::Skip); }

void FeedbackDlg::Leave(Mail mail) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::FeedbackDlg, false, true);
  }
  RestoreCastle();
  // Skip ends here, after the close and the restore, so the two buttons differ in the mail and
  // nothing else.
  if (mail == Mail::Skip) return;
  if (Function* function = Function::Instance()) {
    function->SendMail();
  } else {
    // The dialog has already been asked to close by now, so this log entry is the one sign that no
    // mail was opened.
    DebugUtils::LogError(DebugType::UI, "FeedbackDlg: no Function in the scene, the mail cannot be opened");
  }
}

}  // namespace game
