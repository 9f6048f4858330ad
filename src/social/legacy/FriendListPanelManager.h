// The friends' level ranking: rows of template 4 by rank, with medals for the first three.
// Never signed in, the panel shows its no-connection element and no rows.
#pragma once

#include <map>
#include <string>

#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "dialogs/BaseUI.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class TextLabel;

// One ranking row (template 4).
class FriendListItem : public engine::Component {
 public:
  static constexpr const char* kGoldMedal = "Textures/Elements2/jin";
  static constexpr const char* kSilverMedal = "Textures/Elements2/yin";
  static constexpr const char* kBronzeMedal = "Textures/Elements2/tong";

  static engine::GameObject& Build(engine::Transform& parent);

  engine::Handle<engine::Image> headPic;
  engine::Handle<TextLabel> nameText;
  engine::Handle<TextLabel> levelText;
  engine::Handle<engine::Button> visitBtn;
  engine::Handle<engine::Button> heartBtn;
  engine::Handle<TextLabel> rankText;
  engine::Handle<engine::Image> medal;
  std::string url;
  std::string id;
  std::string level;

  // Asks to send the friend a life; not signed in, it ends in the connect-failed dialog.
  void HeartClick();
  // The row for rank `rank`: texts, medal, the heart off for friends gifted today and hidden on
  // the player's own row.
  void Set(const std::string& friendId, const std::map<std::string, std::string>& record, int rank, bool own);
};

class FriendListPanelManager : public BaseUI {
 public:
  static engine::GameObject& Build(engine::Transform& parent);

  engine::Handle<engine::GameObject> noConnection;
  engine::Handle<engine::GameObject> loading;
  engine::Handle<engine::GameObject> noInfo;
  engine::Handle<engine::Button> inviteButton;
  engine::Handle<engine::GameObject> inviteText;
  engine::Handle<engine::GameObject> list;
  // Rank (from 1) -> row.
  std::map<int, engine::Handle<FriendListItem>> items;

  void Connect();
  void InviteFriend();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void CompleteFriendSort(MessageDispatcherType type, const BusMessage& arg);
  void NoFriendRankInfo(MessageDispatcherType type, const BusMessage& arg);
  void DestroyRows();
};

}  // namespace game
