// The ranking panel and its rows.
#include "social/legacy/FriendListPanelManager.h"

#include <algorithm>
#include <vector>

#include "analytics/AnalyticsEvents.h"
#include "core/config/GeneralConfig.h"
#include "core/events/MessageDispatcher.h"
#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiRects.h"
#include "engine/objects/Object.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "legacy/FacebookUtilities.h"
#include "social/legacy/FacebookConnectFailDlg.h"

namespace game {

namespace {

// Builds the ranking panel and its rows, and keeps the rows in step with the sorted friends. Two
// bus messages drive it: one fills the rows from FacebookUtilities::sortedFriendsData, the other
// switches to the no-info text. Enabling the panel refreshes the level texts when signed in, and
// otherwise shows the no-connection element and removes the rows. A row belongs to a rank, not to
// a friend, so it is refilled with whoever holds that rank now.
void SetShown(const engine::Handle<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}

TextLabel& Label(engine::RectTransform& parent, const std::string& name) {
  return MakeRect(name, parent).gameObject().AddComponent<TextLabel>();
}

engine::Button& RowButton(engine::RectTransform& parent, const std::string& name) {
  engine::RectTransform& rect = MakeRect(name, parent);
  rect.gameObject().AddComponent<engine::Image>();
  return rect.gameObject().AddComponent<engine::Button>();
}

}  // namespace

// Makes the parts empty; Set fills them once the row has a friend and a rank.
engine::GameObject& FriendListItem::Build(engine::Transform& parent) {
  engine::RectTransform& root = MakeRect("FriendListItem", parent);
  root.SetSizeDelta({820.0f, 150.0f});
  FriendListItem& row = root.gameObject().AddComponent<FriendListItem>();
  row.headPic = &MakeRect("headPic", root).gameObject().AddComponent<engine::Image>();
  row.nameText = &Label(root, "nameText");
  row.levelText = &Label(root, "levelText");
  row.rankText = &Label(root, "rankText");
  row.medal = &MakeRect("medal", root).gameObject().AddComponent<engine::Image>();
  row.visitBtn = &RowButton(root, "visitBtn");
  row.heartBtn = &RowButton(root, "heartBtn");
  // The panel destroys rows when the list shrinks or the login is gone, so the listener holds a
  // handle and checks it before use.
  const engine::Handle<FriendListItem> handle(row);
  row.heartBtn->onClick.AddListener([handle] {
    if (handle) handle->HeartClick();
  });
  return root.gameObject();
}

// The first event goes out before the login check, so it counts every click. Without a login a
// second event, SendLifeFail, follows and the dialog opens.
void FriendListItem::HeartClick() {
  AnalyticsEvents::SendEvent("AskOrSendHeart", {{"AskOrSendHeart", "SendLife"}});
  if (FacebookUtilities::CheckFacebookLogin()) return;
  AnalyticsEvents::SendEvent("AskOrSendHeart", {{"AskOrSendHeart", "SendLifeFail"}});
  FacebookConnectFailDlg::Open();
}

// Runs on new and reused rows alike, so whatever depends on the friend or rank has to be set in
// both directions here, not just switched on; otherwise the previous friend's state would stay
// visible.
void FriendListItem::Set(const std::string& friendId, const std::map<std::string, std::string>& record, int rank,
                         bool own) {
  id = friendId;
  // Kept as text because the panel's OnEnable formats the level label from it again without the
  // friend's record.
  level = FacebookUtilities::GetDataValueForKey(record, "level");
  url = FacebookUtilities::GetDataValueForKey(record, "picture");
  if (nameText) nameText->SetText(FacebookUtilities::GetDataValueForKey(record, "name"));
  if (levelText) levelText->SetText(LanguageConfig::Format("FriendListDlg_Lv", {level}));
  if (rankText) rankText->SetText(std::to_string(rank));
  if (medal) {
    const char* medals[] = {kGoldMedal, kSilverMedal, kBronzeMedal};
    // Ranks start at 1 and the array at 0: rank 1 loads medals[0], rank 3 medals[2]. Rank 4 hides
    // the medal, and the second check keeps it from reading past the array.
    medal->gameObject().SetActive(rank >= 1 && rank <= 3);
    if (rank >= 1 && rank <= 3) medal->SetSprite(engine::Resources::LoadSprite(medals[rank - 1]));
  }
  if (visitBtn) visitBtn->SetInteractable(false);
  if (heartBtn) {
    const std::vector<std::string>& gifted = UserDataManager::Instance().userData().sentGiftFriendIds;
    // find returning end means the friend is not in the gifted list, so the heart can be pressed.
    // The list is read only here, so a later change shows at the next Set.
    heartBtn->SetInteractable(std::find(gifted.begin(), gifted.end(), friendId) == gifted.end());
    heartBtn->gameObject().SetActive(!own);
  }
}

engine::GameObject& FriendListPanelManager::Build(engine::Transform& parent) {
  engine::RectTransform& root = MakeRect("FriendListPanel", parent);
  // The panel stays inactive when Build returns; its user has to activate it.
  root.gameObject().SetActive(false);
  FriendListPanelManager& panel = root.gameObject().AddComponent<FriendListPanelManager>();
  // Returns the label's game object rather than the label, since the panel only switches these
  // elements on and off.
  auto part = [&root](const std::string& name, const std::string& key) -> engine::GameObject& {
    TextLabel& label = Label(root, name);
    label.gameObject().AddComponent<LocalizationText>().SetKeyString(key);
    return label.gameObject();
  };
  panel.noConnection = &part("noConnection", "FriendListDlg_NoConnection");
  panel.loading = &part("loading", "FriendListDlg_Loading");
  panel.noInfo = &part("noInfo", "FriendListDlg_NoInfo");
  panel.inviteText = &part("inviteText", "FriendListDlg_InviteText");
  panel.inviteButton = &RowButton(root, "inviteButton");
  const engine::Handle<FriendListPanelManager> handle(panel);
  panel.inviteButton->onClick.AddListener([handle] {
    if (handle) handle->InviteFriend();
  });
  panel.list = &MakeRect("List", root).gameObject();
  return root.gameObject();
}

void FriendListPanelManager::Awake() {
  BaseUI::Awake();
  MessageDispatcher& bus = MessageDispatcher::Instance();
  bus.RegisterMessageHandler(MessageDispatcherType::CompleteFriendSort,
                             MessageHandler(this, &FriendListPanelManager::CompleteFriendSort));
  bus.RegisterMessageHandler(MessageDispatcherType::NoFriendRankInfo,
                             MessageHandler(this, &FriendListPanelManager::NoFriendRankInfo));
}

void FriendListPanelManager::OnDestroy() {
  MessageDispatcher& bus = MessageDispatcher::Instance();
  // Names the same object and method pairs as Awake. A handler added there needs its counterpart
  // here, or the bus would keep one bound to a destroyed panel.
  bus.UnRegisterMessageHandler(MessageDispatcherType::CompleteFriendSort,
                               MessageHandler(this, &FriendListPanelManager::CompleteFriendSort));
  bus.UnRegisterMessageHandler(MessageDispatcherType::NoFriendRankInfo,
                               MessageHandler(this, &FriendListPanelManager::NoFriendRankInfo));
}

void FriendListPanelManager::OnEnable() {
  if (FacebookUtilities::CheckFacebookLogin()) {
    // Signed in, only the level texts are formatted again, from each row's stored level; names,
    // ranks and medals wait for the next CompleteFriendSort.
    for (const auto& [rank, row] : items) {
      if (FriendListItem* item = row.get()) {
        if (item->levelText) item->levelText->SetText(LanguageConfig::Format("FriendListDlg_Lv", {item->level}));
      }
    }
    return;
  }
  SetShown(noConnection, true);
  SetShown(loading, false);
  SetShown(noInfo, false);
  if (inviteButton) inviteButton->gameObject().SetActive(false);
  SetShown(inviteText, false);
  DestroyRows();
}

void FriendListPanelManager::Connect() {
  if (FacebookUtilities* social = FacebookUtilities::instance()) social->LoginWithFacebook();
}

void FriendListPanelManager::InviteFriend() { FacebookConnectFailDlg::Open(); }

// Matches the rows to the sorted friends in two steps: first it drops ranks past the end, then it
// reuses or creates one row per friend. Without a FacebookUtilities instance the panel stays as it
// was.
void FriendListPanelManager::CompleteFriendSort(MessageDispatcherType, const BusMessage&) {
  const FacebookUtilities* social = FacebookUtilities::instance();
  if (social == nullptr) return;
  const FacebookUtilities::SortedFriends& sorted = social->sortedFriendsData;
  SetShown(loading, false);
  SetShown(noConnection, false);
  for (auto it = items.begin(); it != items.end();) {
    // With five rows and three friends, ranks 4 and 5 are destroyed. The iterator moves on only
    // for rows that stay, because erase already returns the next one.
    if (it->first <= static_cast<int>(sorted.size())) {
      ++it;
      continue;
    }
    if (FriendListItem* row = it->second.get()) engine::Object::Destroy(&row->gameObject());
    it = items.erase(it);
  }
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const int rank = static_cast<int>(i) + 1;
    // The contains check keeps operator[] from inserting an empty entry. An entry whose row no
    // longer exists also gives null, and the row is made again below.
    FriendListItem* row = items.contains(rank) ? items[rank].get() : nullptr;
    if (row == nullptr && list) {
      // Template 4's path comes from the table LegacySocialScreens::RegisterPrefabs fills. With no
      // path, or a template without a FriendListItem, this rank is skipped and nothing is stored
      // for it.
      const auto path = GeneralConfig::ItemCollect.find(4);
      engine::GameObject* made = path != GeneralConfig::ItemCollect.end() && !path->second.empty()
                                     ? engine::Prefabs::Instantiate(path->second, &list->transform())
                                     : nullptr;
      row = made != nullptr ? made->GetComponent<FriendListItem>() : nullptr;
      if (row == nullptr) continue;
      items[rank] = row;
    }
    row->Set(sorted[i].first, sorted[i].second, rank, sorted[i].first == social->selfID);
  }
  // The invitation shows only for an empty ranking; the first loop has then removed every row,
  // since no rank is 0 or less.
  const bool none = sorted.empty();
  if (inviteButton) inviteButton->gameObject().SetActive(none);
  SetShown(inviteText, none);
}

void FriendListPanelManager::NoFriendRankInfo(MessageDispatcherType, const BusMessage&) {
  SetShown(noInfo, true);
  SetShown(loading, false);
  SetShown(noConnection, false);
  if (inviteButton) inviteButton->gameObject().SetActive(false);
  SetShown(inviteText, false);
}

void FriendListPanelManager::DestroyRows() {
  for (const auto& [rank, row] : items) {
    if (FriendListItem* item = row.get()) engine::Object::Destroy(&item->gameObject());
  }
  // Leaves no entries for destroyed rows, so the next CompleteFriendSort starts again from rank 1.
  items.clear();
}

}  // namespace game
