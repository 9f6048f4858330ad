// The connect-failed and connect dialogs.
#include "social/legacy/FacebookConnectFailDlg.h"

#include "core/text/LocalizationText.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "legacy/FacebookUtilities.h"

namespace game {

namespace {

// Builds the two dialogs from DialogLook parts and handles how they open and close. Open stores
// the dialog to come back to, then has the dialog manager show the failure dialog with an optional
// text key, which Show turns into the label's text. In both dialogs the button and the title bar's
// cross end in PressEsc, so a click closes them the way the back key does. Hiding the connect
// dialog also starts a request for the social data.
void CloseWithReturn(const engine::Handle<BaseDialog>& dialog) {
  if (BaseDialog* d = dialog.get()) d->PressEsc(MessageDispatcherType::PressEsc, {});
}

// The close button and the title bar's cross both close it, with its return.
void AddCloseButtons(DialogLook& look, BaseDialog& dialog) {
  // The listeners outlive this call, so they keep a handle and look the dialog up at each click;
  // if it is gone, the click does nothing.
  const engine::Handle<BaseDialog> handle(dialog);
  engine::Button& ok = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(ok), "Dialog_Close");
  ok.onClick.AddListener([handle] { CloseWithReturn(handle); });
  look.AddCloseButton().onClick.AddListener([handle] { CloseWithReturn(handle); });
}

}  // namespace

engine::GameObject& FacebookConnectFailDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::FacebookConnectFailDlg);
  FacebookConnectFailDlg& dialog = look.AddDialog<FacebookConnectFailDlg>();
  DialogLook::Localize(look.title(), "FacebookConnectFailDlg_Title");
  dialog.content = &DialogLook::Localize(look.AddText(""), kDefaultKey);
  AddCloseButtons(look, dialog);
  return look.root();
}

void FacebookConnectFailDlg::Open(DialogType returnTo, DialogType closeType, const std::string& key) {
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (dialogs == nullptr) return;
  // Written on every call, so a return dialog left from an earlier opening is replaced, with None
  // as well. It has to be in place before the dialog can close.
  if (BaseDialog* fail = dialogs->GetDialog(DialogType::FacebookConnectFailDlg)) fail->returnType = returnTo;
  dialogs->ShowDialog(DialogType::FacebookConnectFailDlg, key.empty() ? std::any() : std::any(key), closeType);
}

void FacebookConnectFailDlg::Show(const std::any& obj) {
  // The pointer form of any_cast gives null for an empty argument or another type instead of
  // throwing. The argument must hold a std::string; a const char* would not match and would show
  // the default text.
  const std::string* key = std::any_cast<std::string>(&obj);
  shownKey = key != nullptr && !key->empty() ? *key : std::string(kDefaultKey);
  if (content) content->SetKeyString(shownKey);
  BaseDialog::Show(obj);
}

engine::GameObject& FacebookConnectDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::FacebookConnectDlg);
  FacebookConnectDlg& dialog = look.AddDialog<FacebookConnectDlg>();
  DialogLook::Localize(look.title(), "FacebookConnectDlg_Title");
  DialogLook::Localize(look.AddText(""), "FacebookConnectFailDlg_FacebookConnectedFail");
  AddCloseButtons(look, dialog);
  return look.root();
}

void FacebookConnectDlg::Hide() {
  BaseDialog::Hide();
  if (FacebookUtilities* social = FacebookUtilities::instance()) social->GetAllData(true);
}

}  // namespace game
