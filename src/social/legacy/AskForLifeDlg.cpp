// The ask-for-life dialog and its friend rows.
#include "social/legacy/AskForLifeDlg.h"

#include <algorithm>
#include <vector>

#include "analytics/AnalyticsEvents.h"
#include "core/events/MessageDispatcher.h"
#include "core/record/UserDataManager.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiRects.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/Object.h"
#include "engine/objects/Prefabs.h"
#include "core/config/GeneralConfig.h"
#include "social/legacy/FacebookConnectFailDlg.h"

namespace game {

namespace {

// Parts are held by handle, and one that is empty is skipped, so callers can switch parts without
// checking each.
void SetShown(const engine::Handle<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}

// A button is a component, so it is shown or hidden through the object it sits on.
void SetShown(const engine::Handle<engine::Button>& part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}

}  // namespace

// Builds the row's parts and stores handles to them; id, name and picture address are filled in
// later by ShowFriends. The toggle is a plain Button, so the on/off state lives in isOn.
engine::GameObject& FriendItem::Build(engine::Transform& parent) {
  engine::RectTransform& root = MakeRect("FriendItem", parent);
  root.SetSizeDelta({820.0f, 150.0f});
  FriendItem& row = root.gameObject().AddComponent<FriendItem>();
  row.headPic = &MakeRect("headPic", root).gameObject().AddComponent<engine::Image>();
  row.nameText = &MakeRect("nameText", root).gameObject().AddComponent<TextLabel>();
  engine::RectTransform& toggle = MakeRect("toggle", root);
  toggle.gameObject().AddComponent<engine::Image>();
  row.toggle = &toggle.gameObject().AddComponent<engine::Button>();
  return root.gameObject();
}

engine::GameObject& AskForLifeDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::AskForLifeDlg);
  AskForLifeDlg& dialog = look.AddDialog<AskForLifeDlg>();
  DialogLook::Localize(look.title(), "AskForLifeDlg_Title");
  dialog.connect = &DialogLook::Localize(look.AddText(""), "AskForLifeDlg_Connect").gameObject();
  dialog.loading = &DialogLook::Localize(look.AddText(""), "AskForLifeDlg_Loading").gameObject();
  dialog.inviteTip = &DialogLook::Localize(look.AddText(""), "AskForLifeDlg_InviteTip").gameObject();
  dialog.allGiftedTip = &DialogLook::Localize(look.AddText(""), "AskForLifeDlg_AllGifted").gameObject();
  dialog.list = &look.AddRow("List", 10.0f).gameObject();
  // The click handlers capture this handle rather than a reference to the dialog. A click arriving
  // after the dialog is destroyed then finds an empty handle and does nothing.
  const engine::Handle<AskForLifeDlg> handle(dialog);
  engine::Button& ask = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(ask), "AskForLifeDlg_Ask");
  ask.onClick.AddListener([handle] {
    if (handle) handle->AskLife();
  });
  dialog.askButton = &ask;
  engine::Button& all = look.AddButton("", ButtonStyle::Secondary);
  DialogLook::Localize(*DialogLook::LabelOf(all), "AskForLifeDlg_SelectAll");
  all.onClick.AddListener([handle] {
    // The flag is read at click time. With only some rows on it is false, so the click selects the
    // rest; with all on it clears them.
    if (handle) handle->SelectAllItem(!handle->selectAllOn);
  });
  dialog.selectAll = &all;
  engine::Button& invite = look.AddButton("", ButtonStyle::Secondary);
  DialogLook::Localize(*DialogLook::LabelOf(invite), "AskForLifeDlg_Invite");
  invite.onClick.AddListener([handle] {
    if (handle) handle->InviteFriend();
  });
  dialog.inviteButton = &invite;
  engine::Button& connect = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(connect), "AskForLifeDlg_ConnectButton");
  connect.onClick.AddListener([handle] {
    if (handle) handle->ConnectFacebook();
  });
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->CloseDlg();
  });
  return look.root();
}

void AskForLifeDlg::Awake() {
  BaseDialog::Awake();
  MessageDispatcher& bus = MessageDispatcher::Instance();
  bus.RegisterMessageHandler(MessageDispatcherType::GetMyFriendFaceBookData, MessageHandler(this, &AskForLifeDlg::OnFriends));
  bus.RegisterMessageHandler(MessageDispatcherType::RefreshAskCD, MessageHandler(this, &AskForLifeDlg::OnRefreshAskCD));
}

// Each handler is removed with the same message type, object and method that Awake registered. The
// handlers are made from a plain this, so one left on the bus would point at a destroyed dialog.
void AskForLifeDlg::OnDestroy() {
  MessageDispatcher& bus = MessageDispatcher::Instance();
  bus.UnRegisterMessageHandler(MessageDispatcherType::GetMyFriendFaceBookData, MessageHandler(this, &AskForLifeDlg::OnFriends));
  bus.UnRegisterMessageHandler(MessageDispatcherType::RefreshAskCD, MessageHandler(this, &AskForLifeDlg::OnRefreshAskCD));
}

// Each opening starts from the unconnected look with no rows. TotalfriendsData is kept, so a
// RefreshAskCD message can bring the rows back without a new friend list.
void AskForLifeDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  DestroyRows();
  SetShown(connect, true);
  SetShown(loading, false);
  SetShown(inviteTip, false);
  SetShown(allGiftedTip, false);
  SetShown(askButton, false);
  SetShown(selectAll, false);
}

// Only starts the login. The rows appear once a GetMyFriendFaceBookData message reaches OnFriends.
void AskForLifeDlg::ConnectFacebook() {
  if (FacebookUtilities* social = FacebookUtilities::instance()) social->LoginWithFacebook();
}

void AskForLifeDlg::InviteFriend() { FacebookConnectFailDlg::Open(); }

// Each call sends both events, with the failure dialog opened in between. The selected ids take no
// part in it.
void AskForLifeDlg::AskLife() {
  AnalyticsEvents::SendEvent("AskOrSendHeart", {{"AskOrSendHeart", "AskLife"}});
  FacebookConnectFailDlg::Open(DialogType::AskForLifeDlg, DialogType::AskForLifeDlg);
  AnalyticsEvents::SendEvent("AskOrSendHeart", {{"AskOrSendHeart", "AskLifeFail"}});
}

void AskForLifeDlg::PressEsc(MessageDispatcherType, const BusMessage&) { CloseDlg(); }

// The selection is cleared before the dialog manager is asked to close, so this happens even when
// there is no manager.
void AskForLifeDlg::CloseDlg() {
  SelectAllItem(false);
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->CloseDialog(DialogType::AskForLifeDlg, true, true);
}

// The message serves only as a signal: the list is read from the social object, and its payload is
// ignored.
void AskForLifeDlg::OnFriends(MessageDispatcherType, const BusMessage&) {
  if (const FacebookUtilities* social = FacebookUtilities::instance()) ShowFriends(social->friendsData);
}

void AskForLifeDlg::OnRefreshAskCD(MessageDispatcherType, const BusMessage&) {
  if (TotalfriendsData) ShowFriends(*TotalfriendsData);
}

// Brings the rows in line with the friends not yet gifted instead of rebuilding them, so surviving
// rows keep their selection. With friends A, B and C and B gifted, B's row is destroyed and
// deselected while A and C stay as they were.
void AskForLifeDlg::ShowFriends(const std::map<std::string, FacebookUtilities::FriendRecord>& friends) {
  SetShown(loading, false);
  SetShown(connect, false);
  SetShown(selectAll, true);
  SetShown(askButton, true);
  if (askButton) askButton->SetInteractable(true);
  // Coming from OnRefreshAskCD, friends is this very map, so it is assigned to itself, which
  // std::map allows. Resetting the optional beforehand would leave friends referring to a
  // destroyed map.
  TotalfriendsData = friends;
  // The gifted ids are taken out of a copy, because the full list is still needed to tell "no
  // friends" from "all gifted".
  std::map<std::string, FacebookUtilities::FriendRecord> left = friends;
  if (left.empty()) {
    SetShown(inviteTip, true);
    SetShown(inviteButton, true);
    SetShown(askButton, false);
    SetShown(selectAll, false);
  }
  for (const std::string& gifted : UserDataManager::Instance().userData().sentGiftFriendIds) left.erase(gifted);
  // An empty remainder has two causes. With no friends at all the invite tip was already shown
  // above; this branch is for friends who have all been gifted.
  if (!friends.empty() && left.empty()) {
    SetShown(allGiftedTip, true);
    SetShown(selectAll, false);
    SetShown(askButton, false);
    SetShown(inviteButton, true);
  }
  for (auto it = friendItems.begin(); it != friendItems.end();) {
    if (left.contains(it->first)) {
      ++it;
      continue;
    }
    // The row object goes before its map entry, since the entry holds the handle that leads to it.
    // The id leaves the selection too, or the size comparison for select-all would count a row
    // that no longer exists.
    if (FriendItem* row = it->second.get()) engine::Object::Destroy(&row->gameObject());
    selected.erase(it->first);
    it = friendItems.erase(it);
  }
  for (const auto& [id, record] : left) {
    FriendItem* row = nullptr;
    // An entry may outlive its row object; its handle then gives null and a new row takes over the
    // same id.
    if (const auto found = friendItems.find(id); found != friendItems.end()) row = found->second.get();
    if (row == nullptr && list) {
      const auto path = GeneralConfig::ItemCollect.find(2);
      engine::GameObject* made = path != GeneralConfig::ItemCollect.end() && !path->second.empty()
                                     ? engine::Prefabs::Instantiate(path->second, &list->transform())
                                     : nullptr;
      row = made != nullptr ? made->GetComponent<FriendItem>() : nullptr;
      // No template path, or a prefab without a FriendItem, means this friend is skipped. No entry
      // is made, so select-all does not wait for a row that cannot be picked.
      if (row == nullptr) continue;
      row->id = id;
      row->isOn = false;
      friendItems[id] = row;
    }
    // Name and picture address are rewritten for kept rows as well, so changed friend data shows
    // up.
    if (row->nameText) row->nameText->SetText(FacebookUtilities::GetDataValueForKey(record, "name"));
    row->url = FacebookUtilities::GetDataValueForKey(record, "picture");
  }
  // New rows start off, so a full selection may no longer be full: 3 selected of 3 becomes 3 of 4,
  // and the flag drops. Without the empty check, 0 of 0 would count as all.
  if (gameObject().activeInHierarchy()) selectAllOn = !friendItems.empty() && selected.size() == friendItems.size();
}

void AskForLifeDlg::SetRow(const std::string& id, bool on) {
  const auto found = friendItems.find(id);
  // An id without a row is refused. This keeps selected a subset of friendItems, without which
  // equal sizes would not prove that every row is on.
  if (found == friendItems.end()) return;
  if (FriendItem* row = found->second.get()) row->isOn = on;
  if (on) {
    selected.insert(id);
  } else {
    selected.erase(id);
  }
  selectAllOn = !friendItems.empty() && selected.size() == friendItems.size();
}

// Sets the rows' isOn and the selected ids together, since both record the same choice. An id
// whose row object is gone is still added or removed.
void AskForLifeDlg::SelectAllItem(bool on) {
  selectAllOn = on;
  for (const auto& [id, row] : friendItems) {
    if (FriendItem* item = row.get()) item->isOn = on;
    if (on) {
      selected.insert(id);
    } else {
      selected.erase(id);
    }
  }
}

void AskForLifeDlg::DestroyRows() {
  for (const auto& [id, row] : friendItems) {
    if (FriendItem* item = row.get()) engine::Object::Destroy(&item->gameObject());
  }
  // Cleared only after the loop, which needs the handles to reach the row objects.
  friendItems.clear();
  selected.clear();
}

}  // namespace game
