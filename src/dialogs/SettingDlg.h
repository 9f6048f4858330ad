// The castle's settings dialog: the castle's and the cat's names with their rename buttons, the
// sound, music and reminder switches (each saved at once), the game version, and the ways to the
// language choice, the rating prompt, support, the phone link and the game's social page.
#pragma once

#include <any>
#include <optional>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "core/text/TextLabel.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace game {

class SettingDlg : public BaseDialog, public SingletonComponent<SettingDlg> {
 public:
  // The newest awake dialog.
  static SettingDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // The name fields; display only.
  engine::Handle<engine::InputField> castleNameInput;
  engine::Handle<engine::InputField> catNameInput;
  // The switches; the image on each button's object shows the state.
  engine::Handle<engine::Button> musicBtn;
  engine::Handle<engine::Button> soundBtn;
  engine::Handle<engine::Image> catImage;
  engine::Handle<engine::Image> catNameBg;
  engine::Handle<engine::Image> notificationImage;
  // The legacy social login button's image and label.
  engine::Handle<engine::Image> LoginBtnImage;
  engine::Handle<TextLabel> LoginText;
  engine::Handle<engine::Button> connectPhoneBtn;
  engine::Handle<TextLabel> connectPhoneBtnText;
  engine::Handle<TextLabel> _connectButtonTipText;
  engine::Handle<engine::Image> connectPhoneBtnImage;
  // The social-page button; may be absent.
  engine::Handle<engine::Button> InstagramBtn;
  engine::Handle<engine::Button> facebookBtn;
  engine::Handle<TextLabel> Version;
  // The legacy social profile row.
  engine::Handle<engine::Image> FaceBookPic;
  engine::Handle<TextLabel> FaceBookName;

  std::optional<engine::SpriteRef> soundOpen;
  std::optional<engine::SpriteRef> soundClose;
  std::optional<engine::SpriteRef> musicOpen;
  std::optional<engine::SpriteRef> musicClose;
  std::optional<engine::SpriteRef> notificationEnabled;
  std::optional<engine::SpriteRef> notificationDisEnabled;
  std::optional<engine::SpriteRef> _connectedQemraMessenger;
  std::optional<engine::SpriteRef> _disconnectedQemraMessenger;
  // The last known link state.
  bool _isQemraMessengerLinked = false;

  // Where the social page is (settings): the profile name, and the app link and web page, each
  // with "{0}" for the name.
  static constexpr const char* kInstagramProfileSetting = "social.instagramProfile";
  static constexpr const char* kInstagramAppLinkSetting = "social.instagramAppLink";
  static constexpr const char* kInstagramWebPageSetting = "social.instagramWebPage";
  static constexpr const char* kInstagramPackage = "com.instagram.android";

  // The base show, then every row filled from the record.
  void Show(const std::any& obj) override;
  // The same with no argument; what brings the dialog back after a covering dialog closes.
  void Show() override;
  using BaseDialog::Close;
  // Stops following the record's names and closes with animation and return handling.
  void Close(bool isAnim);
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;

  // The rename dialog for the castle (0) or the cat (1).
  void CastleNameBtnClicked();
  void CatNameBtnClicked();
  // Each switch flips its setting, shows it and saves the record with notification.
  void BtnSoundClicked();
  void BtnMusicClicked();
  void BtnNotificationClicked();
  void BtnMultiLanguageClicked();
  void OnClickRate_Btn();
  void BtnContactUsClicked();
  // Not linked: the phone verification dialog. Linked: the unlink, after a confirmation.
  void BtnConnectPhoneClicked();
  void OnClickInstagramBtn();
  // The app when installed, else the web page.
  void OpenInstagramProfile();
  void BtnLoginFacebookClicked();
  // Bus handler of UpdateUserData: the record's names into the two fields.
  void UpdatePanelInfo(MessageDispatcherType iMessageType, const BusMessage& arg);
  void RefreshConnectPhoneButtonState();
  void ShowFaceBookInfo();
  void GetMyFaceBookData(MessageDispatcherType iMessageType, const BusMessage& arg);

 protected:
  void Awake() override;

 private:
  // Asks whether the publisher's messenger account is linked and shows the answer.
  engine::Routine UpdateConnectPhoneButtonState();
  void ShowConnectPhoneState(bool linked);
  void FillNames();
  static void SetImage(const engine::Handle<engine::Button>& button, const std::optional<engine::SpriteRef>& sprite);
};

}  // namespace game
