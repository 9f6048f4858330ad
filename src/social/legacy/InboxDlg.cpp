// The inbox dialog and its rows.
#include "social/legacy/InboxDlg.h"

#include <vector>

#include "analytics/AnalyticsEvents.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/config/GeneralConfig.h"
#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiRects.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/system/Resources.h"
#include "legacy/FacebookUtilities.h"
#include "progression/LifeManager.h"
#include "social/legacy/FacebookConnectFailDlg.h"

namespace game {

namespace {

// Builds the inbox and its rows, decides on opening which buttons work, and takes received lives.
// Show reads the message lists in FacebookUtilities and the player's life count, then overrides
// the result when nobody is signed in. Accepting a life touches three places that must agree: the
// message leaves AskLifeMessages, its row leaves the dialog's maps, and LifeManager adds the life.
// The record is saved after that.
constexpr const char* kInboxPicture = "Textures/CastleUI/inbox";

void SetShown(const engine::Handle<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}

// Off buttons are drawn faded, so the player sees they cannot be pressed.
constexpr float kOffAlpha = 0.45f;

// The CanvasGroup is added the first time and reused afterwards, so the button can be switched
// repeatedly without gathering components. Enabling sets the alpha back to 1.
void Enable(const engine::Handle<engine::Button>& button, bool enabled) {
  if (!button) return;
  button->SetInteractable(enabled);
  engine::CanvasGroup* group = button->GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = &button->gameObject().AddComponent<engine::CanvasGroup>();
  group->SetAlpha(enabled ? 1.0f : kOffAlpha);
}

}  // namespace

engine::GameObject& RequestItem::Build(engine::Transform& parent) {
  engine::RectTransform& root = MakeRect("InBoxItem", parent);
  root.SetSizeDelta({820.0f, 150.0f});
  RequestItem& row = root.gameObject().AddComponent<RequestItem>();
  row.headPic = &MakeRect("headPic", root).gameObject().AddComponent<engine::Image>();
  row.nameText = &MakeRect("nameText", root).gameObject().AddComponent<TextLabel>();
  row.messageText = &MakeRect("messageText", root).gameObject().AddComponent<TextLabel>();
  engine::RectTransform& button = MakeRect("actionBtn", root);
  button.gameObject().AddComponent<engine::Image>();
  row.actionBtn = &button.gameObject().AddComponent<engine::Button>();
  // Set reaches this label through DialogLook::LabelOf to write the send or accept text.
  MakeRect("label", button).gameObject().AddComponent<TextLabel>();
  return root.gameObject();
}

// isSend picks the message text and the button text together. For a request from "Ann" the row
// uses InboxDlg_AskForYouALife with her name and InboxDlg_Send; for a received life it uses
// InboxDlg_SendYouALife and InboxDlg_Accept.
void RequestItem::Set(const std::string& message, const std::string& sender, const std::string& senderName,
                      bool isSend) {
  messageId = message;
  senderId = sender;
  name = senderName;
  isSendButton = isSend;
  key = isSend ? "InboxDlg_AskForYouALife" : "InboxDlg_SendYouALife";
  if (messageText) messageText->SetText(LanguageConfig::Format(key, {senderName}));
  if (nameText) nameText->SetText(senderName);
  if (actionBtn) {
    if (TextLabel* label = DialogLook::LabelOf(*actionBtn)) {
      label->SetText(LanguageConfig::GetString(isSend ? "InboxDlg_Send" : "InboxDlg_Accept"));
    }
  }
}

engine::GameObject& InboxDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::InboxDlg);
  InboxDlg& dialog = look.AddDialog<InboxDlg>();
  DialogLook::Localize(look.title(), "InboxDlg_Title");
  engine::Image& icon = look.AddIcon({190.0f, 190.0f});
  icon.SetSprite(engine::Resources::LoadSprite(kInboxPicture));
  dialog.noConnectionTip = &DialogLook::Localize(look.AddText(""), "InboxDlg_NoConnection").gameObject();
  dialog.noMessageTip = &DialogLook::Localize(look.AddText(""), "InboxDlg_Empty").gameObject();
  // Only this tip starts hidden; the no-connection tip keeps the state it was built with until
  // Show or other code changes it.
  dialog.noMessageTip->SetActive(false);
  dialog.list = &look.AddRow("List", 10.0f).gameObject();
  const engine::Handle<InboxDlg> handle(dialog);
  engine::Button& accept = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(accept), "InboxDlg_AcceptAll");
  accept.onClick.AddListener([handle] {
    if (handle) handle->AcceptAllButton();
  });
  dialog.acceptButton = &accept;
  engine::Button& send = look.AddButton("", ButtonStyle::Secondary);
  DialogLook::Localize(*DialogLook::LabelOf(send), "InboxDlg_SendAll");
  send.onClick.AddListener([handle] {
    if (handle) handle->SendButtonClick();
  });
  dialog.sendButton = &send;
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->PressEsc(MessageDispatcherType::PressEsc, {});
  });
  return look.root();
}

void InboxDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  const FacebookUtilities* social = FacebookUtilities::instance();
  const bool requests = social != nullptr && !social->sendLifeMessages.empty();
  // Accepting needs both a waiting life and room for it; at LifeTotal the button is off even with
  // messages waiting.
  const bool lives = social != nullptr && !social->AskLifeMessages.empty() &&
                     UserDataManager::Instance().userData().life < GeneralConfig::LifeTotal;
  Enable(sendButton, requests);
  Enable(acceptButton, lives);
  // Comes after the two Enable calls so that its off state wins over whatever the message lists
  // gave.
  if (!FacebookUtilities::CheckFacebookLogin()) {
    Enable(sendButton, false);
    Enable(acceptButton, false);
    SetShown(noConnectionTip, true);
    SetShown(noMessageTip, false);
    SetShown(list, false);
    DestroyRows();
  }
}

// A NoticeDlg on top, such as the full-lives notice from the accept methods, skips the base
// handling. The flags are set after the base call, so they hold whatever it did.
void InboxDlg::BeCover(DialogType type) {
  if (type != DialogType::NoticeDlg) BaseDialog::BeCover(type);
  // Covered or not, it opens and closes again as usual afterwards.
  isAniming = false;
  isCanClose = true;
  isCanOpen = true;
}

void InboxDlg::Connect() {
  if (FacebookUtilities* social = FacebookUtilities::instance()) social->LoginWithFacebook();
}

void InboxDlg::InviteFriend() { FacebookConnectFailDlg::Open(); }

void InboxDlg::SendButtonClick() { AnalyticsEvents::SendEvent("AskOrSendHeart", {{"AskOrSendHeart", "SendLife"}}); }

// With 4 lives the message is accepted; with 5 the notice opens and the message and its row stay.
// The limit is a literal here, while AcceptAllButton compares with GeneralConfig::LifeTotal, so
// changing that constant does not move this check.
void InboxDlg::AcceptOne(const std::string& messageId) {
  UserDataManager& records = UserDataManager::Instance();
  if (records.userData().life > 4) {
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
      dialogs->ShowDialog(DialogType::NoticeDlg, LanguageConfig::GetString("InboxDlg_FullHeart"), DialogType::None);
    }
    return;
  }
  if (FacebookUtilities* social = FacebookUtilities::instance()) {
    // Messages are stored with the sender first and the message id second, so the search goes by
    // the second part.
    std::erase_if(social->AskLifeMessages, [&](const auto& entry) { return entry.second == messageId; });
  }
  RemoveRow(messageId);
  LifeManager::AddUserLife(1, false);
  records.Save(true);
}

void InboxDlg::AcceptAllButton() {
  FacebookUtilities* social = FacebookUtilities::instance();
  if (social == nullptr) return;
  UserDataManager& records = UserDataManager::Instance();
  // Ids are copied and their messages erased after the loop, since erasing from the container
  // while iterating over it would invalidate the iteration.
  std::vector<std::string> accepted;
  for (const auto& [sender, messageId] : social->AskLifeMessages) {
    // Checked before each life. If LifeTotal is 5, the player has 3 and each call adds one, two of
    // four messages are taken and two remain.
    if (records.userData().life >= GeneralConfig::LifeTotal) break;
    LifeManager::AddUserLife(1, false);
    accepted.push_back(messageId);
  }
  for (const std::string& messageId : accepted) {
    std::erase_if(social->AskLifeMessages, [&](const auto& entry) { return entry.second == messageId; });
    RemoveRow(messageId);
  }
  // Messages can only be left if the loop stopped at the life limit, so this is when the
  // full-lives notice is due.
  if (!social->AskLifeMessages.empty()) {
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
      dialogs->ShowDialog(DialogType::NoticeDlg, LanguageConfig::GetString("InboxDlg_FullHeart"), DialogType::None);
    }
  }
  records.Save(true);
}

// The id alone does not tell which map holds the row, so both are searched. The empty check runs
// even when nothing was found: once both maps are empty, the empty tip appears and the castle's
// inbox button gets ShakeInBoxBtn(false).
void InboxDlg::RemoveRow(const std::string& messageId) {
  for (auto* rows : {&requestItems, &lifeItems}) {
    if (const auto found = rows->find(messageId); found != rows->end()) {
      if (RequestItem* row = found->second.get()) engine::Object::Destroy(&row->gameObject());
      rows->erase(found);
    }
  }
  if (requestItems.empty() && lifeItems.empty()) {
    SetShown(noMessageTip, true);
    if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->ShakeInBoxBtn(false);
  }
}

// Unlike RemoveRow, this leaves the tips and the castle button alone; Show relies on that, having
// just hidden the empty tip in favour of the no-connection one.
void InboxDlg::DestroyRows() {
  for (auto* rows : {&requestItems, &lifeItems}) {
    for (const auto& [id, row] : *rows) {
      if (RequestItem* item = row.get()) engine::Object::Destroy(&item->gameObject());
    }
    rows->clear();
  }
}

}  // namespace game
