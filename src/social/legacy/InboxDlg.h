// The inbox: friends' requests for a life and the lives friends sent. Nobody is ever signed in,
// so it shows its no-connection tip, both buttons off and no rows.
#pragma once

#include <any>
#include <map>
#include <string>

#include "dialogs/BaseDialog.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class LocalizationText;
class TextLabel;

// One inbox row (template 3): a friend's request (send button) or a life received (accept).
class RequestItem : public engine::Component {
 public:
  static engine::GameObject& Build(engine::Transform& parent);

  engine::Handle<engine::Image> headPic;
  engine::Handle<TextLabel> messageText;
  engine::Handle<TextLabel> nameText;
  engine::Handle<engine::Button> actionBtn;
  std::string url;
  std::string messageId;
  std::string senderId;
  std::string name;
  bool isSendButton = false;
  std::string key;

  // The row's texts for its message; the key's text takes the sender's name as {0}.
  void Set(const std::string& message, const std::string& sender, const std::string& senderName, bool isSend);
};

class InboxDlg : public BaseDialog {
 public:
  static engine::GameObject& Build(engine::Transform& parent);

  engine::Handle<engine::Button> sendButton;
  engine::Handle<engine::Button> acceptButton;
  engine::Handle<engine::GameObject> noConnectionTip;
  engine::Handle<engine::GameObject> noMessageTip;
  engine::Handle<engine::GameObject> list;
  // Message id -> row.
  std::map<std::string, engine::Handle<RequestItem>> requestItems;
  std::map<std::string, engine::Handle<RequestItem>> lifeItems;

  void Show(const std::any& obj) override;
  void BeCover(DialogType type) override;
  void Connect();
  void InviteFriend();
  void SendButtonClick();
  // Takes received lives in order while lives are below full.
  void AcceptAllButton();
  // Takes one received life, unless more than 4 lives are held.
  void AcceptOne(const std::string& messageId);

 private:
  void DestroyRows();
  void RemoveRow(const std::string& messageId);
};

}  // namespace game
