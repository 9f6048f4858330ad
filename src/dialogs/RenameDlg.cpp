// The rename dialog's modes, its display-name checks and its saves.
#include "dialogs/RenameDlg.h"

#include <optional>
#include <utility>

#include "legacy/MyServerManager.h"
#include "core/text/CompositeFormat.h"
#include "core/log/DebugUtils.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "core/text/LanguageConfig.h"
#include "core/text/LocalizationText.h"
#include "core/hooks/StoryState.h"
#include "core/text/TextLabel.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "encoding/Utf8.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"
#include "online/services/NakamaAccountHandler.h"

namespace game {

namespace {

// Runs one text field in three modes, chosen by the whole number passed to Show and kept in
// showType, which confirming and saving branch on later. Castle and cat names are read from the
// player record at once and stored as typed, while the display name is loaded and saved by
// coroutines that wait for the account service. PlayBtnClicked leads to both kinds of save, also
// when the dialog is closed during a story. A refused display name ends in a pop-up over the open
// dialog; an accepted one raises DisplayNameSaved and then closes.
constexpr const char* kTitleDisplayName = "RenameDlg_DisplayName";
constexpr const char* kTitleCatsName = "RenameDlg_CatsName";
constexpr const char* kTitleCastlesName = "RenameDlg_CastlesName";
constexpr const char* kCatDefaultName = "RenameDlg_CatDefaultName";
constexpr const char* kCastlesDefaultName = "RenameDlg_CastlesDefaultName";
constexpr const char* kConfirmLabel = "RenameDlg_Confirm";

constexpr const char* kErrorTitle = "خطا در نام نمایشی";
constexpr const char* kConnectionError = "خطا در اتصال به سرور. لطفاً دوباره تلاش کنید.";
constexpr const char* kSaveError = "خطا در ذخیره نام نمایشی. لطفاً دوباره تلاش کنید.";

// The white space the platform's own text trimming removed.
bool IsWhiteSpace(char32_t c) {
  // The range from 0x2000 stops at 0x200A, so the zero-width non-joiner U+200C, common in Persian
  // spelling, is not trimmed.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Works on decoded code points, so a space of several bytes such as U+3000 goes as a unit. Only
// the ends are trimmed; in text of nothing but white space begin meets end and the result is
// empty.
std::string Trim(const std::string& text) {
  const std::u32string chars = encoding::Utf8::Decode(text);
  std::size_t begin = 0;
  std::size_t end = chars.size();
  while (begin < end && IsWhiteSpace(chars[begin])) ++begin;
  while (end > begin && IsWhiteSpace(chars[end - 1])) --end;
  return encoding::Utf8::Encode(std::u32string_view(chars).substr(begin, end - begin));
}

// Puts the count in place of {0}, so 3 appears as ۳. A format that cannot be applied is used as it
// stands.
std::string WithCount(const char* format, int32_t count) {
  // The messages are Persian whatever the language: so are their numbers.
  return LanguageConfig::PersianDigits(CompositeFormat::Apply(format, {std::to_string(count)}).value_or(format));
}

// No manager counts as offline, so callers need no null check of their own.
bool IsServerOnline() {
  const NakamaManager* manager = NakamaManager::instance();
  return manager != nullptr && manager->isOnline;
}

}  // namespace

engine::GameObject& RenameDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::RenameDlg);
  RenameDlg& dialog = look.AddDialog<RenameDlg>();
  // Only a starting key: Show sets the title again for each of the three modes.
  dialog.titleText = &DialogLook::Localize(look.title(), kTitleCastlesName);
  engine::Handle<RenameDlg> self(dialog);
  engine::Button& close = look.AddCloseButton();
  close.onClick.AddListener([self] {
    if (RenameDlg* d = self.get()) d->BtnCloseClicked();
  });
  dialog.closeBtn = &close;
  dialog.nameInput = &look.AddInputField("");
  engine::Button& confirm = look.AddButton(LanguageConfig::GetString(kConfirmLabel), ButtonStyle::Primary);
  if (TextLabel* label = DialogLook::LabelOf(confirm)) DialogLook::Localize(*label, kConfirmLabel);
  confirm.onClick.AddListener([self] {
    if (RenameDlg* d = self.get()) d->PlayBtnClicked();
  });
  return look.root();
}

void RenameDlg::Awake() {
  BaseDialog::Awake();
  ClaimInstance();
}

void RenameDlg::Show(const std::any& obj) {
  // The pointer form of any_cast gives null instead of throwing, and it matches int exactly: an
  // empty argument or another integer type is refused too. The return comes before the base's
  // Show, so a refused call leaves the dialog and showType as they were.
  const int* mode = std::any_cast<int>(&obj);
  if (mode == nullptr) {
    DebugUtils::LogError(DebugType::UI, "RenameDlg: Show needs the rename mode as a whole number");
    return;
  }
  BaseDialog::Show(obj);
  gameObject().SetActive(true);
  showType = *mode;
  switch (showType) {
    case DisplayNameType: {
      if (titleText) titleText->SetKeyString(kTitleDisplayName);
      if (nameInput) {
        nameInput->SetCharacterLimit(MaxDisplayNameLength);
        // The dialog can be shown many times; without clearing first, each showing in this mode
        // would add another listener.
        nameInput->onValueChanged.RemoveAllListeners();
        engine::Handle<RenameDlg> self(this);
        nameInput->onValueChanged.AddListener([self](const std::string& text) {
          if (RenameDlg* d = self.get()) d->OnDisplayNameInputChanged(text);
        });
      }
      // The name may arrive only after Show has returned, so the coroutine fills the field itself.
      StartCoroutine(LoadDisplayName());
      break;
    }
    case CatNameType: {
      if (titleText) titleText->SetKeyString(kTitleCatsName);
      const std::string stored = UserDataManager::Instance().userData().catName;
      // An empty stored name means the cat has none yet. The default goes in as ordinary text, so
      // confirming it unchanged stores it as the name.
      if (nameInput) nameInput->SetText(stored.empty() ? LanguageConfig::GetString(kCatDefaultName) : stored);
      break;
    }
    case CastleNameType: {
      if (titleText) titleText->SetKeyString(kTitleCastlesName);
      const std::string stored = UserDataManager::Instance().userData().castleName;
      if (stored.empty()) {
        // A castle not named yet starts from the default name (under its title all the same).
        if (nameInput) nameInput->SetText(LanguageConfig::GetString(kCastlesDefaultName));
      } else if (nameInput) {
        nameInput->SetText(stored);
      }
      break;
    }
    // An unknown mode still opens the dialog, but PlayBtnClicked has no save for it.
    default:
      if (nameInput) {
        nameInput->SetCharacterLimit(0);
        nameInput->onValueChanged.RemoveAllListeners();
      }
      break;
  }
  // Ready for typing, its cursor after the name.
  if (nameInput) nameInput->ActivateInputField();
}

void RenameDlg::PressEsc(MessageDispatcherType, const BusMessage&) { BtnCloseClicked(); }

void RenameDlg::Close(bool /*isAnim*/) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::RenameDlg, true, true);
  }
}

// While a story runs, closing passes the same checks as the confirm button, so a refused display
// name keeps the dialog open.
void RenameDlg::BtnCloseClicked() {
  if (StoryState::PlotFinished()) {
    Close(true);
    return;
  }
  // A story waits for the name: leaving confirms what the field shows.
  PlayBtnClicked();
}

// A castle or cat name is saved by the time this returns; a display name may still be waiting for
// the server.
void RenameDlg::PlayBtnClicked() {
  switch (showType) {
    case DisplayNameType:
      StartCoroutine(SaveDisplayName());
      break;
    case CatNameType:
    case CastleNameType:
      SaveLocalName();
      break;
    default:
      break;
  }
}

// Called for the castle and cat modes only, which is why everything that is not the cat counts as
// the castle here.
void RenameDlg::SaveLocalName() {
  const std::string name = nameInput ? nameInput->text() : std::string();
  UserDataManager& data = UserDataManager::Instance();
  if (showType == CatNameType) {
    data.SetCatName(name);
  } else {
    data.SetCastleName(name);
  }
  // The send calls below take no name, so the record is updated and saved before them. The story
  // step and the closing follow even when there is no name service.
  data.Save(true);
  if (MyServerManager* server = MyServerManager::Instance()) {
    if (showType == CatNameType) {
      server->SendCatNameData();
    } else {
      server->SendCastleNameData();
    }
  }
  if (StoryState* story = StoryState::Instance()) story->FinishRenameStep();
  Close(true);
}

// Cuts text that has grown past the limit, so 23 units become 20. Length is in UTF-16 units, where
// an emoji outside the basic plane takes two: ten of them fill the field. Should SetText raise the
// change event again, the second call finds the text within the limit and stops.
void RenameDlg::OnDisplayNameInputChanged(const std::string& text) {
  if (!nameInput) return;
  if (encoding::Utf8::Utf16Length(text) > static_cast<std::size_t>(MaxDisplayNameLength)) {
    nameInput->SetText(encoding::Utf8::TruncateUtf16(text, MaxDisplayNameLength));
  }
}

// Each failed check returns at once, so the caller gets one message; on success the message stays
// empty.
bool RenameDlg::ValidateDisplayName(const std::string& name, std::string& errorMessage) const {
  errorMessage.clear();
  if (name == defaultDisplayName) {
    errorMessage = "لطفا اسم خود را وارد کنید ، '" + defaultDisplayName + "' نمی تواند انتخاب شود ";
    return false;
  }
  // Empty text and text of only blanks would also fail the minimum length below; testing them
  // first gives each its own message.
  if (name.empty()) {
    errorMessage = WithCount("نام نمایشی نمی تواند خالی باشد. حداقل {0} کاراکتر لازم است.", MinDisplayNameLength);
    return false;
  }
  const std::string trimmed = Trim(name);
  if (trimmed.empty()) {
    errorMessage = WithCount("نام نمایشی نمی تواند فقط شامل فاصله باشد. حداقل {0} کاراکتر لازم است.",
                             MinDisplayNameLength);
    return false;
  }
  // Measures the trimmed text, which is the form SaveDisplayName sends. Two letters with two
  // spaces on each side are 6 units as typed but 2 here, below the minimum of 3. Both limits are
  // inclusive: 3 and 20 pass.
  const std::size_t length = encoding::Utf8::Utf16Length(trimmed);
  if (length < static_cast<std::size_t>(MinDisplayNameLength)) {
    errorMessage = WithCount("نام نمایشی باید حداقل {0} کاراکتر باشد.", MinDisplayNameLength);
    return false;
  }
  if (length > static_cast<std::size_t>(MaxDisplayNameLength)) {
    errorMessage = WithCount("نام نمایشی نمی تواند بیشتر از {0} کاراکتر باشد.", MaxDisplayNameLength);
    return false;
  }
  return true;
}

// Without a dialog manager the message is not shown; callers that need a trace log it themselves.
void RenameDlg::ShowValidationError(const std::string& message) {
  DialogManagerTemp* manager = DialogManagerTemp::Instance();
  if (manager == nullptr) return;
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->title = kErrorTitle;
  data->content = message;
  data->hasCancelButton = false;
  manager->ShowDialog(DialogType::GeneralPopUpDlg, data, DialogType::None);
}

// Offline, the field gets the account service's cached name, or nothing when there is none.
// Online, the cache is not consulted: a failed request or a missing name leaves the field empty.
engine::Routine RenameDlg::LoadDisplayName() {
  std::string name;
  NakamaAccountHandler* account = NakamaAccountHandler::Instance();
  if (!IsServerOnline()) {
    if (account != nullptr && !account->cachedDisplayName.empty()) name = account->cachedDisplayName;
    engine::Debug::LogWarning("[RenameDlg] Nakama not authenticated, using cached display name");
    if (nameInput) nameInput->SetText(name);
    co_return;
  }
  AsyncTask::Outcome<std::optional<std::string>> loaded;
  if (account != nullptr) {
    co_await AsyncTask::Await(account->GetDisplayNameAsync(), loaded);
  } else {
    // Marked as failed by hand, so a missing service takes the same error path as a failed
    // request.
    loaded.state = decltype(loaded)::State::Faulted;
    loaded.error = "no account service";
  }
  // The value is read only once the request has completed. It is itself optional: an absent or
  // empty name is a normal answer and is not logged.
  if (!loaded.completed()) {
    engine::Debug::LogError("[RenameDlg] Error loading display name: " + loaded.error);
  } else if (loaded.value->has_value() && !loaded.value->value().empty()) {
    name = loaded.value->value();
  }
  if (nameInput) nameInput->SetText(name);
}

engine::Routine RenameDlg::SaveDisplayName() {
  // Read once before any waiting, so typing during the request does not change the name being
  // sent.
  const std::string typed = nameInput ? nameInput->text() : std::string();
  std::string message;
  if (!ValidateDisplayName(typed, message)) {
    engine::Debug::LogWarning("[RenameDlg] Display name validation failed: " + message);
    ShowValidationError(message);
    co_return;
  }
  // The same trimmed text is sent to the server and announced to listeners.
  const std::string name = Trim(typed);
  NakamaAccountHandler* account = NakamaAccountHandler::Instance();
  if (!IsServerOnline() || account == nullptr) {
    engine::Debug::LogError("[RenameDlg] Nakama not authenticated, cannot save display name");
    ShowValidationError(kConnectionError);
    co_return;
  }
  AsyncTask::Outcome<bool> saved;
  co_await AsyncTask::Await(account->SetDisplayNameAsync(name), saved);
  // Success needs both a finished request and a true answer. A finished request with false is
  // logged as a warning and a failed one as an error, but the player sees the same message and can
  // try again.
  if (saved.completed() && *saved.value) {
    // Raised before closing, and only after the server has accepted the name.
    if (DisplayNameSaved.Count() > 0) DisplayNameSaved.Invoke(name);
    Close(true);
    co_return;
  }
  if (saved.completed()) {
    engine::Debug::LogWarning("[RenameDlg] Failed to save display name to Nakama");
  } else {
    engine::Debug::LogError("[RenameDlg] Error saving display name to Nakama: " + saved.error);
  }
  ShowValidationError(kSaveError);
}

}  // namespace game
