// Asking friends for lives: a list of friends to pick (rows of template 2) and the ask button.
// Never signed in, it shows its connect element; asking ends in the connect-failed dialog.
#pragma once

#include <any>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "dialogs/BaseDialog.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "legacy/FacebookUtilities.h"

namespace game {

class TextLabel;

// One selectable friend (template 2).
class FriendItem : public engine::Component {
 public:
  static engine::GameObject& Build(engine::Transform& parent);

  engine::Handle<engine::Image> headPic;
  engine::Handle<TextLabel> nameText;
  engine::Handle<engine::Button> toggle;
  std::string url;
  std::string id;
  bool isOn = false;
};

class AskForLifeDlg : public BaseDialog {
 public:
  static engine::GameObject& Build(engine::Transform& parent);

  engine::Handle<engine::GameObject> connect;
  engine::Handle<engine::GameObject> loading;
  engine::Handle<engine::GameObject> inviteTip;
  engine::Handle<engine::GameObject> allGiftedTip;
  engine::Handle<engine::Button> askButton;
  engine::Handle<engine::Button> inviteButton;
  engine::Handle<engine::Button> selectAll;
  engine::Handle<engine::GameObject> list;
  bool selectAllOn = false;
  // Friend id -> row; the ids whose toggle is on.
  std::map<std::string, engine::Handle<FriendItem>> friendItems;
  std::set<std::string> selected;
  std::optional<std::map<std::string, FacebookUtilities::FriendRecord>> TotalfriendsData;

  void Show(const std::any& obj) override;
  void ConnectFacebook();
  void InviteFriend();
  void AskLife();
  // Select-all off, every row off, then closed (also by the back key).
  void CloseDlg();
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  void RefreshCD() {}
  // The friend list as the social layer would hand it over.
  void ShowFriends(const std::map<std::string, FacebookUtilities::FriendRecord>& friends);
  void SelectAllItem(bool on);
  void SetRow(const std::string& id, bool on);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnFriends(MessageDispatcherType type, const BusMessage& arg);
  void OnRefreshAskCD(MessageDispatcherType type, const BusMessage& arg);
  void DestroyRows();
};

}  // namespace game
