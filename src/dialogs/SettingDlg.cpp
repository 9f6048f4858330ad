// The settings dialog.
#include "dialogs/SettingDlg.h"

#include <algorithm>
#include <string>

#include "legacy/FacebookUtilities.h"
#include "core/text/CompositeFormat.h"
#include "core/log/DebugUtils.h"
#include "core/config/GeneralConfig.h"
#include "core/text/LanguageConfig.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/events/MessageDispatcher.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/Function.h"
#include "dialogs/QemraPhoneVerifyDlg.h"
#include "engine/system/Application.h"
#include "engine/system/Resources.h"
#include "engine/system/Settings.h"
#include "engine/ui/RectTransform.h"
#include "online/core/AsyncTask.h"

namespace game {

namespace {

constexpr int32_t kCatRoleId = 4;  // the cat's row of the role table
// Stands in for an empty castle name on screen; FillNames shows it without writing it into the
// record.
constexpr const char* kDefaultCastleName = "ZavaDeriv";
// Stands in for an empty cat name, shown in the same way and not saved either.
constexpr const char* kNoCatName = "无";
// The phone-link row's texts by key, so they follow the language.
constexpr const char* kLinkedLabel = "SettingDlg_PhoneLinked";
// Each state has a label key and a tip key, and ShowConnectPhoneState switches both together; a
// state changed on one alone would leave the row contradicting itself.
constexpr const char* kLinkedTip = "SettingDlg_PhoneLinkedTip";
constexpr const char* kNotLinkedLabel = "SettingDlg_PhoneNotLinked";
constexpr const char* kNotLinkedTip = "SettingDlg_PhoneNotLinkedTip";

// Binds a member function to a button through a handle instead of a raw pointer. The handle is
// looked up on each press, so a press that finds no dialog behind it does nothing. Every call adds
// one more listener: binding the same button twice would run the method twice per press.
template <class F>
void OnClick(engine::Button& button, SettingDlg& dialog, F method) {
  const engine::Handle<SettingDlg> handle(dialog);
  button.onClick.AddListener([handle, method] {
    if (SettingDlg* d = handle.get()) (d->*method)();
  });
}

// A switch row of the look whose label follows a text key.
DialogLook::ToggleRow KeyedRow(DialogLook& look, const std::string& key) {
  // The label starts empty because Localize supplies its text from the key on the next step.
  DialogLook::ToggleRow row = look.AddToggleRow("");
  DialogLook::Localize(row.label, key);
  return row;
}

// A display-only name field laid over a row, between its button and its label.
engine::InputField& NameField(DialogLook& look, DialogLook::ToggleRow& row) {
  // Made by the look like any other input field, then moved out of the look's own layout into the
  // row's background. Show turns its input off, so a name is changed through the rename dialog and
  // not by typing here.
  engine::InputField& field = look.AddInputField("");
  auto& rect = static_cast<engine::RectTransform&>(field.transform());
  // The parent is changed first because the anchors and offsets below are measured against it.
  rect.SetParent(&row.background.transform(), engine::Reparent::KeepLocal);
  // Anchored to the full row, so the field stretches with it and the two offsets act as margins:
  // 136 left, 10 bottom, 260 right and 10 top. In a row 900 wide and 120 high the field is 900 -
  // 136 - 260 = 504 wide and 120 - 10 - 10 = 100 high.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetOffsetMin({136, 10});
  // The upper corner is measured from the row's top right, so its margins are negative; positive
  // values would push the field outside the row.
  rect.SetOffsetMax({-260, -10});
  return field;
}

// A dialog without this image is left alone. An empty sprite is still passed on, so it replaces
// the picture shown before.
void SetSprite(const engine::Handle<engine::Image>& image, const std::optional<engine::SpriteRef>& sprite) {
  if (image) image->SetSprite(sprite);
}

void SetLabel(const engine::Handle<TextLabel>& label, const std::string& text) {
  if (label) label->SetText(text);
}

// Changes the text key and not the text, so the label goes on following the language. A label
// without a LocalizationText keeps what it shows.
void SetKey(const engine::Handle<TextLabel>& label, const char* key) {
  if (!label) return;
  if (auto* localized = label->GetComponent<LocalizationText>()) localized->SetKeyString(key);
}

// Puts the name in place of "{0}": "page/{0}" with "castle" gives "page/castle". A format that
// cannot be applied comes back unchanged.
std::string Substitute(const std::string& format, const std::string& name) {
  return CompositeFormat::Apply(format, {name}).value_or(format);
}

}  // namespace

// Adds the dialog component first, then the rows, and stores handles to just those parts that
// later methods change. Pictures that stay the same get their sprite here; those that show a state
// (sound, music, reminders, phone link) get theirs when the dialog is shown or the state changes.
engine::GameObject& SettingDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::SettingDlg);
  SettingDlg& dialog = look.AddDialog<SettingDlg>();
  DialogLook::Localize(look.title(), "SettingDlg_Title");

  DialogLook::ToggleRow castle = KeyedRow(look, "SettingDlg_CastleName");
  castle.picture.SetSprite(engine::Resources::LoadSprite("Textures/ButtonIcon/castle_rename"));
  dialog.castleNameInput = &NameField(look, castle);
  OnClick(castle.button, dialog, &SettingDlg::CastleNameBtnClicked);

  DialogLook::ToggleRow cat = KeyedRow(look, "SettingDlg_CatName");
  cat.picture.SetSprite(engine::Resources::LoadSprite("Textures/RoleHead/Cat"));
  // Picture and background are both kept because Show hides or reveals the two together, depending
  // on whether the cat is unlocked.
  dialog.catImage = &cat.picture;
  dialog.catNameBg = &cat.background;
  dialog.catNameInput = &NameField(look, cat);
  OnClick(cat.button, dialog, &SettingDlg::CatNameBtnClicked);

  DialogLook::ToggleRow sound = KeyedRow(look, "SettingDlg_Sound");
  // Sound and music keep the button, since SetImage looks for the image on the button's own
  // object; the reminder row below keeps its picture directly and goes through SetSprite.
  dialog.soundBtn = &sound.button;
  OnClick(sound.button, dialog, &SettingDlg::BtnSoundClicked);
  DialogLook::ToggleRow music = KeyedRow(look, "SettingDlg_Music");
  dialog.musicBtn = &music.button;
  OnClick(music.button, dialog, &SettingDlg::BtnMusicClicked);
  DialogLook::ToggleRow reminders = KeyedRow(look, "SettingDlg_Notification");
  dialog.notificationImage = &reminders.picture;
  OnClick(reminders.button, dialog, &SettingDlg::BtnNotificationClicked);

  DialogLook::ToggleRow language = KeyedRow(look, "SettingDlg_Language");
  language.picture.SetSprite(engine::Resources::LoadSprite("Textures/ButtonIcon/language"));
  OnClick(language.button, dialog, &SettingDlg::BtnMultiLanguageClicked);

  // Bound when the dialog wakes.
  DialogLook::ToggleRow phone = KeyedRow(look, kNotLinkedLabel);
  // The row starts with the not-linked texts, which agrees with the initial value of
  // _isQemraMessengerLinked. No OnClick is added here: Awake binds this button, and a second
  // listener would handle each press twice.
  dialog.connectPhoneBtn = &phone.button;
  dialog.connectPhoneBtnText = &phone.label;
  dialog.connectPhoneBtnImage = &phone.picture;
  TextLabel& phoneTip = look.AddText("", TextRole::Note);
  DialogLook::Localize(phoneTip, kNotLinkedTip);
  dialog._connectButtonTipText = &phoneTip;

  DialogLook::ToggleRow instagram = KeyedRow(look, "SettingDlg_Instagram");
  instagram.picture.SetSprite(engine::Resources::LoadSprite("Textures/ButtonIcon/instagram"));
  // Awake binds this one too, for the same reason.
  dialog.InstagramBtn = &instagram.button;

  // The legacy social sign-in: never available, so pressing it only writes a log line.
  DialogLook::ToggleRow social = KeyedRow(look, "SettingDlg_FacebookLogin");
  social.picture.SetSprite(engine::Resources::LoadSprite("Textures/CastleUI/inbox"));
  OnClick(social.button, dialog, &SettingDlg::BtnLoginFacebookClicked);
  dialog.facebookBtn = &social.button;

  // Left empty here; Show formats the version into it.
  dialog.Version = &look.AddText("", TextRole::Note);

  engine::Button& rate = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(rate), "SettingDlg_Rate");
  OnClick(rate, dialog, &SettingDlg::OnClickRate_Btn);
  engine::Button& contact = look.AddButton("", ButtonStyle::Secondary);
  DialogLook::Localize(*DialogLook::LabelOf(contact), "SettingDlg_ContactUs");
  OnClick(contact, dialog, &SettingDlg::BtnContactUsClicked);

  // The close button takes the same path as the back key, so both end in Close and stop the record
  // listener.
  const engine::Handle<SettingDlg> handle(dialog);
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->PressEsc(MessageDispatcherType::PressEsc, {});
  });
  return look.root();
}

// Prepares what Show and the switches rely on: the instance, both sprites of each two-state
// picture, and the two buttons that Build leaves unbound. The sprites are held as members so a
// switch can swap them without loading again.
void SettingDlg::Awake() {
  BaseDialog::Awake();
  ClaimInstance();
  soundOpen = engine::Resources::LoadSprite("Textures/ButtonIcon/shezhi_sound_1");
  soundClose = engine::Resources::LoadSprite("Textures/ButtonIcon/shezhi_sound_close_1");
  musicOpen = engine::Resources::LoadSprite("Textures/ButtonIcon/shezhi_music_1");
  musicClose = engine::Resources::LoadSprite("Textures/ButtonIcon/shezhi_music_close_1");
  notificationEnabled = engine::Resources::LoadSprite("Textures/Elements2/icon_noti");
  notificationDisEnabled = engine::Resources::LoadSprite("Textures/Elements2/icon_noti_1");
  _connectedQemraMessenger = engine::Resources::LoadSprite("Textures/Elements2/Conncted-Button");
  _disconnectedQemraMessenger = engine::Resources::LoadSprite("Textures/Elements2/DisConncted-Button");
  // Either button may be missing from the dialog, so each is checked before it is dereferenced.
  if (connectPhoneBtn) OnClick(*connectPhoneBtn, *this, &SettingDlg::BtnConnectPhoneClicked);
  if (InstagramBtn) OnClick(*InstagramBtn, *this, &SettingDlg::OnClickInstagramBtn);
}

// Forwards an empty argument so that a return to the dialog refreshes the rows exactly as a first
// opening does.
void SettingDlg::Show() { Show(std::any{}); }

// Refills the rows from the current record on each call, because the same dialog object is reused
// and the record may have changed while it was away. The argument goes to the base show and is not
// read here.
void SettingDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  if (Version) {
    const std::string text = LanguageConfig::Format("SettingDlg_Version", {engine::Application::version()});
    // The label shapes Persian itself when it is drawn.
    Version->SetText(text);
  }
  // Registered once however often the dialog is brought back.
  const MessageHandler handler(this, &SettingDlg::UpdatePanelInfo);
  // Show can run again with no Close in between. Removing the handler first keeps a single
  // registration, where a second one would refill the names twice per message.
  MessageDispatcher::Instance().UnRegisterMessageHandler(MessageDispatcherType::UpdateUserData, handler);
  MessageDispatcher::Instance().RegisterMessageHandler(MessageDispatcherType::UpdateUserData, handler);

  const UserData& record = UserDataManager::Instance().userData();
  // Names are edited in the rename dialog; typing here would change the field without changing the
  // record.
  if (castleNameInput) castleNameInput->SetInteractable(false);
  if (catNameInput) catNameInput->SetInteractable(false);
  FillNames();
  // Shown again once the cat is unlocked, since the dialog is reused.
  const auto& roles = record.UnlockRoleIDList;
  // Searches the unlocked roles for the cat's id: a list of 1 and 4 shows the cat's parts, a list
  // of 1 and 2 hides them.
  const bool catUnlocked = std::find(roles.begin(), roles.end(), kCatRoleId) != roles.end();
  if (catImage) catImage->gameObject().SetActive(catUnlocked);
  if (catNameBg) catNameBg->gameObject().SetActive(catUnlocked);
  // The pictures are taken from the record and not from what was last shown, so a setting changed
  // elsewhere appears correctly at the next show.
  SetImage(soundBtn, record.soundEnabled ? soundOpen : soundClose);
  SetImage(musicBtn, record.musicEnabled ? musicOpen : musicClose);
  SetSprite(notificationImage, record.notificationEnabled ? notificationEnabled : notificationDisEnabled);
  // The answer arrives later, so until then the phone row keeps the look it already had.
  RefreshConnectPhoneButtonState();
}

// Shared by Show and the UpdateUserData handler. An empty name is replaced for display alone; the
// record keeps its empty value, so the placeholder is never mistaken for a chosen name.
void SettingDlg::FillNames() {
  const UserData& record = UserDataManager::Instance().userData();
  if (castleNameInput) castleNameInput->SetText(record.castleName.empty() ? kDefaultCastleName : record.castleName);
  if (catNameInput) catNameInput->SetText(record.catName.empty() ? kNoCatName : record.catName);
}

// The message's content is ignored because the names are read afresh from the record.
void SettingDlg::UpdatePanelInfo(MessageDispatcherType, const BusMessage&) { FillNames(); }

// Ignores its argument. The listener goes first, so the bus no longer calls a dialog that is
// closing; this happens even when there is no manager to close it.
void SettingDlg::Close(bool /*isAnim*/) {
  // The handler is built anew here, so removal depends on two handlers with the same object and
  // method counting as equal. Show's own removal relies on the same rule.
  MessageDispatcher::Instance().UnRegisterMessageHandler(MessageDispatcherType::UpdateUserData,
                                                         MessageHandler(this, &SettingDlg::UpdatePanelInfo));
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::SettingDlg, true, true);
  }
}

// The false has no effect, as Close does not look at it.
void SettingDlg::PressEsc(MessageDispatcherType, const BusMessage&) { Close(false); }

// Nothing here waits for the new name: the field changes when UpdateUserData arrives or when Show
// runs again.
void SettingDlg::CastleNameBtnClicked() {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->ShowDialog(DialogType::RenameDlg, 0, DialogType::None);
  }
}

void SettingDlg::CatNameBtnClicked() {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->ShowDialog(DialogType::RenameDlg, 1, DialogType::None);
  }
}

// The record decides the direction, and the picture is set to match the new state. The setting
// goes through SetSoundEnabled and not straight into the record's field, unlike the reminder
// switch.
void SettingDlg::BtnSoundClicked() {
  UserDataManager& records = UserDataManager::Instance();
  if (records.userData().soundEnabled) {
    records.SetSoundEnabled(false);
    SetImage(soundBtn, soundClose);
  } else {
    SetImage(soundBtn, soundOpen);
    records.SetSoundEnabled(true);
  }
  // Heard only when sound has just come on.
  PlayEffect("button");
  // Saved last, so the stored record already holds the new value; a player who leaves the game
  // with the dialog open keeps the choice.
  records.Save(true);
}

// Same steps as the sound switch, with one difference: the click follows the sound setting, so
// with sound on it is heard whether music goes on or off.
void SettingDlg::BtnMusicClicked() {
  UserDataManager& records = UserDataManager::Instance();
  if (records.userData().musicEnabled) {
    records.SetMusicEnabled(false);
    SetImage(musicBtn, musicClose);
  } else {
    SetImage(musicBtn, musicOpen);
    records.SetMusicEnabled(true);
  }
  PlayEffect("button");
  records.Save(true);
}

void SettingDlg::BtnNotificationClicked() {
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  // Reminders only: the effects' mute follows the sound switch alone.
  record.notificationEnabled = !record.notificationEnabled;
  // Read after the flip, so the picture shows the new state: reminders that were on now show the
  // disabled sprite.
  SetSprite(notificationImage, record.notificationEnabled ? notificationEnabled : notificationDisEnabled);
  if (!record.notificationEnabled) DebugUtils::Log(DebugType::Other, "disable notification");
  records.Save(true);
}

// Labels bound to a text key follow a new language by themselves. The version line is plain text
// formatted in Show, so it changes when Show runs again.
void SettingDlg::BtnMultiLanguageClicked() {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->ShowDialog(DialogType::MultiLanguageDlg, {}, DialogType::None);
  }
}

void SettingDlg::OnClickRate_Btn() {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->ShowDialog(DialogType::RateDlg, {}, DialogType::None);
  }
}

// A missing Function is logged, since the player would otherwise press a button that does nothing
// with no trace of why.
void SettingDlg::BtnContactUsClicked() {
  if (Function* function = Function::Instance()) {
    function->OpenSupport();
  } else {
    DebugUtils::LogError(DebugType::UI, "SettingDlg: no Function in the scene, support cannot be opened");
  }
}

// Started just while the object is active in the scene, because a coroutine belongs to a running
// object. When skipped, the row and the flag stay as they were.
void SettingDlg::RefreshConnectPhoneButtonState() {
  if (gameObject().activeInHierarchy()) StartCoroutine(UpdateConnectPhoneButtonState());
}

// Waits for the answer without blocking the game, updates the flag if one came, then repaints the
// row. A dialog without the phone button has nothing to show, so no request is made.
engine::Routine SettingDlg::UpdateConnectPhoneButtonState() {
  if (!connectPhoneBtn) co_return;
  AsyncTask::Outcome<bool> linked;
  co_await AsyncTask::Await(QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync(), linked);
  // The value is dereferenced in this branch alone; an outcome that did not complete carries an
  // error instead.
  if (linked.completed()) {
    _isQemraMessengerLinked = *linked.value;
  } else {
    // Offline or signed out: the last known state stays.
    DebugUtils::LogWarning(DebugType::NetWork, "SettingDlg: link state unknown: " + linked.error);
  }
  // Painted after a failure too, so the row agrees with the flag that BtnConnectPhoneClicked will
  // act on.
  ShowConnectPhoneState(_isQemraMessengerLinked);
}

// Changes the picture and texts but not the flag. Callers pass the value the flag holds, otherwise
// the row would offer one action and the press would do the other.
void SettingDlg::ShowConnectPhoneState(bool linked) {
  SetSprite(connectPhoneBtnImage, linked ? _connectedQemraMessenger : _disconnectedQemraMessenger);
  SetKey(connectPhoneBtnText, linked ? kLinkedLabel : kNotLinkedLabel);
  SetKey(_connectButtonTipText, linked ? kLinkedTip : kNotLinkedTip);
}

// Acts on the last known state without asking again, so the press does what the row currently
// says.
void SettingDlg::BtnConnectPhoneClicked() {
  DialogManagerTemp* manager = DialogManagerTemp::Instance();
  if (manager == nullptr) return;
  if (!_isQemraMessengerLinked) {
    manager->OpenQemraPhoneVerifyDlg(DialogType::None);
    return;
  }
  // The unlink ends after a confirmation and a request, and the dialog may be gone by then. The
  // callbacks hold a handle and look it up at the end; a captured pointer could dangle.
  const engine::Handle<SettingDlg> self(this);
  QemraPhoneVerifyDlg::ShowDisconnectConfirmationPopup([self] {
    QemraPhoneVerifyDlg::UnlinkQemraMessengerAsync(
        [self] {
          if (SettingDlg* dialog = self.get()) {
            // The flag is changed before the repaint, and the row turns to not linked at once
            // without another request.
            dialog->_isQemraMessengerLinked = false;
            dialog->ShowConnectPhoneState(false);
          }
        },
        [](const std::string& message) {
          // A failure leaves flag and row as linked. This callback does not use the dialog, so the
          // error pop-up appears even if the settings were closed meanwhile.
          DebugUtils::Log(DebugType::NetWork, "OnDisconnectError: " + message);
          QemraPhoneVerifyDlg::ShowErrorPopup(message);
        });
  });
}

void SettingDlg::OnClickInstagramBtn() { OpenInstagramProfile(); }

// Both addresses come from settings as formats that take the profile name, so without a profile
// there is nothing to open and the press ends with a log line.
void SettingDlg::OpenInstagramProfile() {
  const std::string profile = engine::Settings::Get(kInstagramProfileSetting).value_or("");
  if (profile.empty()) {
    DebugUtils::LogError(DebugType::UI, "SettingDlg: the social page's profile is not set");
    return;
  }
  if (engine::Application::IsAppInstalled(kInstagramPackage)) {
    engine::Application::OpenURL(Substitute(engine::Settings::Get(kInstagramAppLinkSetting).value_or(""), profile));
  } else {
    engine::Application::OpenURL(Substitute(engine::Settings::Get(kInstagramWebPageSetting).value_or(""), profile));
  }
}

void SettingDlg::BtnLoginFacebookClicked() {
  // The legacy layer never reports a login, so there is never one to log out of.
  if (FacebookUtilities::CheckFacebookLogin()) return;
  // Reached whenever no login is reported, which leads to LoginWithFacebook; a scene without the
  // social component simply ignores the press.
  if (FacebookUtilities* social = FacebookUtilities::instance()) social->LoginWithFacebook();
}

void SettingDlg::GetMyFaceBookData(MessageDispatcherType, const BusMessage&) { ShowFaceBookInfo(); }

void SettingDlg::ShowFaceBookInfo() {
  // The legacy layer holds no profile in this game.
  SetLabel(FaceBookName, "Name ID");
  if (FaceBookPic) {
    // A config without the default head picture clears the image, where leaving it alone would
    // keep an earlier face.
    const auto picture = GeneralConfig::UIPictures.find(UIType::DefultHeadPic);
    FaceBookPic->SetSprite(picture != GeneralConfig::UIPictures.end() ? picture->second : std::nullopt);
  }
}

// Works on the image that sits on the button's own object. A missing button or image is skipped,
// so the switches still change their setting without it.
void SettingDlg::SetImage(const engine::Handle<engine::Button>& button, const std::optional<engine::SpriteRef>& sprite) {
  if (!button) return;
  if (auto* image = button->GetComponent<engine::Image>()) image->SetSprite(sprite);
}

}  // namespace game
