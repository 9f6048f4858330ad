// The record choice and its confirmation.
#include "social/legacy/CompareDataDlg.h"

#include <cctype>

#include "analytics/AnalyticsEvents.h"
#include "core/assets/AudioManager.h"
#include "core/log/DebugUtils.h"
#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "legacy/FacebookUtilities.h"
#include "legacy/NetworkConfig.h"

namespace game {

namespace {

// A failed save is logged and not passed on, so the callers' remaining steps, such as closing the
// dialogs and sending the event, still run.
void SaveRecord() {
  try {
    UserDataManager::Instance().Save(true);
  } catch (const std::exception& e) {
    DebugUtils::LogError(DebugType::IO, std::string("The player record was not saved: ") + e.what());
  }
}

void CloseAll() {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->CloseAllDialogs();
}

void SetNumber(const engine::Handle<TextLabel>& label, const char* key, int64_t value) {
  if (label) label->SetText(LanguageConfig::Format(key, {std::to_string(value)}));
}

}  // namespace

// The two headings get fixed localized texts here; the six number labels stay empty until Show has
// both records.
engine::GameObject& CompareDataDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::CompareDataDlg);
  CompareDataDlg& dialog = look.AddDialog<CompareDataDlg>();
  DialogLook::Localize(look.title(), "CompareDataDlg_Title");
  DialogLook::Localize(look.AddText(""), "CompareDataDlg_Native");
  dialog.nativeLevel = &look.AddText("");
  dialog.nativeCoin = &look.AddText("");
  dialog.nativeScroll = &look.AddText("");
  DialogLook::Localize(look.AddText(""), "CompareDataDlg_Cloud");
  dialog.cloudLevel = &look.AddText("");
  dialog.cloudCoin = &look.AddText("");
  dialog.cloudScroll = &look.AddText("");
  const engine::Handle<CompareDataDlg> handle(dialog);
  engine::Button& native = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(native), "CompareDataDlg_UseNative");
  native.onClick.AddListener([handle] {
    if (handle) handle->UserNativeData();
  });
  engine::Button& cloud = look.AddButton("", ButtonStyle::Secondary);
  DialogLook::Localize(*DialogLook::LabelOf(cloud), "CompareDataDlg_UseCloud");
  cloud.onClick.AddListener([handle] {
    if (handle) handle->UserCloudData();
  });
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->CloseDlg();
  });
  return look.root();
}

void CompareDataDlg::Show(const std::any& obj) {
  // The pointer form of any_cast gives null for another payload type instead of throwing. The base
  // Show is then not reached, and an earlier cloudData stays.
  const UserData* cloud = std::any_cast<UserData>(&obj);
  if (cloud == nullptr) {
    DebugUtils::LogError(DebugType::UI, "CompareDataDlg opened without a downloaded record");
    return;
  }
  // A copy is kept because the choice is made by a later click, when the caller's payload may be
  // gone.
  cloudData = *cloud;
  const UserData& native = UserDataManager::Instance().userData();
  SetNumber(nativeLevel, "CompareDataDlg_Level", native.level);
  SetNumber(nativeCoin, "CompareDataDlg_Coins", native.coin);
  SetNumber(nativeScroll, "CompareDataDlg_Scrolls", native.scrollNum);
  SetNumber(cloudLevel, "CompareDataDlg_Level", cloud->level);
  SetNumber(cloudCoin, "CompareDataDlg_Coins", cloud->coin);
  SetNumber(cloudScroll, "CompareDataDlg_Scrolls", cloud->scrollNum);
  BaseDialog::Show(obj);
}

void CompareDataDlg::UserNativeData() {
  if (!cloudData) return;
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (dialogs == nullptr) return;
  // The lambda is wrapped explicitly because ConfirmDataDlg looks for exactly
  // std::function<void()> in its payload; a bare lambda would be stored under its own type and not
  // be found. It carries its own copy of the record, so it does not depend on this dialog.
  dialogs->ShowDialog(DialogType::ConfirmDataDlg, std::function<void()>([cloud = *cloudData] { KeepNative(cloud); }),
                      DialogType::None);
}

void CompareDataDlg::UserCloudData() {
  if (!cloudData) return;
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (dialogs == nullptr) return;
  dialogs->ShowDialog(DialogType::ConfirmDataDlg, std::function<void()>([cloud = *cloudData] { TakeCloud(cloud); }),
                      DialogType::None);
}

// Only the facebookId is taken from the downloaded record. With level 12 here and level 30 in the
// cloud, the player stays at 12. The id is set before saving so that it is part of what is
// written.
void CompareDataDlg::KeepNative(const UserData& cloud) {
  NetworkConfig::isSuccessfulGetDataFromService = true;
  UserDataManager::Instance().userData().facebookId = cloud.facebookId;
  SaveRecord();
  CloseAll();
  AnalyticsEvents::SendEvent("DataRecovery", {{"DataRecovery", "UseNativeData"}});
}

// The whole local record is replaced. The cloud record belongs to the action held by the confirm
// dialog, so it is read before CloseAll and not after.
void CompareDataDlg::TakeCloud(const UserData& cloud) {
  NetworkConfig::isSuccessfulGetDataFromService = true;
  UserDataManager& records = UserDataManager::Instance();
  records.SetUserData(cloud);
  CloseAll();
  SaveRecord();
  if (AudioManager* audio = AudioManager::Instance()) {
    // The sound switches are read from the record just installed. The record stores "enabled"
    // while the audio manager takes "mute", hence the negation.
    audio->SetAudioMusicMute(!records.userData().musicEnabled);
    audio->SetAudioEffectMute(!records.userData().soundEnabled);
  }
  AnalyticsEvents::SendEvent("DataRecovery", {{"DataRecovery", "UseCloudData"}});
  // The reload comes last, after the new record has been handed to saving and the audio set from
  // it.
  FacebookUtilities::ReloadUnlessLogo();
}

// The numbers are blanked so the next opening does not begin with old ones. cloudData is left
// alone and is replaced by the next valid Show.
void CompareDataDlg::CloseDlg() {
  for (const engine::Handle<TextLabel>* label :
       {&nativeLevel, &nativeCoin, &nativeScroll, &cloudLevel, &cloudCoin, &cloudScroll}) {
    if (*label) (*label)->SetText("");
  }
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->CloseDialog(DialogType::CompareDataDlg, true, true);
}

engine::GameObject& ConfirmDataDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::ConfirmDataDlg);
  ConfirmDataDlg& dialog = look.AddDialog<ConfirmDataDlg>();
  DialogLook::Localize(look.title(), "ConfirmDataDlg_Title");
  DialogLook::Localize(look.AddText(""), "ConfirmDataDlg_Content");
  engine::InputField& input = look.AddInputField("OK");
  dialog.input = &input;
  const engine::Handle<ConfirmDataDlg> handle(dialog);
  input.onValueChanged.AddListener([handle](const std::string& text) {
    if (handle) handle->OnInput(text);
  });
  engine::Button& ok = look.AddButton("", ButtonStyle::Danger);
  DialogLook::Localize(*DialogLook::LabelOf(ok), "ConfirmDataDlg_Confirm");
  ok.onClick.AddListener([handle] {
    if (handle) handle->Confirm();
  });
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->CloseDlg();
  });
  return look.root();
}

void ConfirmDataDlg::Show(const std::any& obj) {
  const auto* given = std::any_cast<std::function<void()>>(&obj);
  // A payload of another type empties the action, so a choice from an earlier opening cannot run;
  // Confirm then only clears the field.
  action = given != nullptr ? *given : nullptr;
  BaseDialog::Show(obj);
}

// Typing "ok" turns into "OK", so case does not matter to Confirm. The text is set without
// notifying, or the change would call this handler again. The cast to unsigned char is needed
// because toupper is undefined for negative values, which bytes of non-ASCII text can be.
void ConfirmDataDlg::OnInput(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper != text && input) input->SetTextWithoutNotify(upper);
}

void ConfirmDataDlg::Confirm() {
  // The text is compared before the field is cleared. Wrong input such as "OKAY" is wiped too, and
  // the dialog stays open for another try.
  const bool typed = input && input->text() == "OK";
  if (input) input->SetTextWithoutNotify("");
  // The action runs last because both choices close all dialogs, this one included.
  if (typed && action) action();
}

void ConfirmDataDlg::CloseDlg() {
  // Clearing here keeps a typed "OK" from still standing there at the next opening, where one
  // click would confirm.
  if (input) input->SetTextWithoutNotify("");
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->CloseDialog(DialogType::ConfirmDataDlg, true, true);
}

}  // namespace game
