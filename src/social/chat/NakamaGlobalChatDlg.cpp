// The global chat room: joining, history, live messages, sending and the member count.
#include "social/chat/NakamaGlobalChatDlg.h"

#include <mutex>

#include "core/app/MainThreadDispatcher.h"
#include "core/config/GeneralConfig.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "core/config/MathTool.h"
#include "core/record/UserDataManager.h"
#include "core/text/TextLabel.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Debug.h"
#include "engine/ui/EventSystem.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "nakama/Socket.h"
#include "online/core/NakamaManager.h"
#include "online/services/NakamaAccountHandler.h"
#include "social/chat/ChatPayload.h"
#include "social/chat/InfiniteChatScrollView.h"

namespace game {

// What the socket's thread reads: the joined channel's id and who the player is, under a lock.
struct NakamaGlobalChatDlg::Listening {
  // Guards all the fields below: the dialog's own methods write them, while the handlers on the
  // socket's thread read the ids. Hold it only for short copies, never while calling into the
  // socket.
  std::mutex mutex;
  // Empty while no room is joined, which makes both handlers drop whatever arrives.
  std::string channelId;
  std::string selfId;
  // Remembers which socket the handlers were added to, so they are removed from that one even
  // after the manager has moved on to another. Weak, so the dialog does not keep an old socket
  // alive.
  std::weak_ptr<nakama::Socket> socket;
  int messageToken = 0;
  int presenceToken = 0;
};

namespace {

NakamaManager* OnlineManager() { return NakamaManager::instance(); }

bool IsOnline() {
  const NakamaManager* manager = OnlineManager();
  return manager != nullptr && manager->IsOnline();
}

// Wraps the delay in a task so that it can race the join inside WhenAny.
ServerTask<void> Seconds(float seconds) {
  Delay wait(seconds);
  co_await wait;
}

}  // namespace

void NakamaGlobalChatDlg::Awake() {
  BaseDialog::Awake();
  listening_ = std::make_shared<Listening>();
  // Listeners hold a handle and look the dialog up on every call, because a click or submit may
  // come after the dialog is gone.
  engine::Handle<NakamaGlobalChatDlg> self(this);
  if (engine::Button* send = sendButton.get()) {
    send->onClick.AddListener([self] {
      if (NakamaGlobalChatDlg* d = self.get()) d->OnSendClicked();
    });
  }
  if (engine::Button* rules = _rulesButton.get()) {
    rules->onClick.AddListener([self] {
      if (NakamaGlobalChatDlg* d = self.get()) d->OnClickOpenRules();
    });
  }
  if (engine::InputField* input = inputField.get()) {
    input->SetCharacterLimit(maxMessageLength);
    input->SetInteractable(true);
    // Takes the same path as the send button, so the trimming and the one-send-at-a-time guard
    // cover both.
    input->onSubmit.AddListener([self](const std::string&) {
      if (NakamaGlobalChatDlg* d = self.get()) d->OnSendClicked();
    });
  }
}

// The base's start step (its click sounds) is left out on purpose.
void NakamaGlobalChatDlg::Start() {
  if (InfiniteChatScrollView* list = scrollView.get()) list->SetDataProvider(this);
  if (NakamaManager* manager = OnlineManager()) {
    engine::Handle<NakamaGlobalChatDlg> self(this);
    // A restored connection and a new sign-in both make the joined channel stale, so they share
    // one handler. OnDestroy needs both tokens to take it off the manager again.
    auto reconnect = [self] {
      if (NakamaGlobalChatDlg* d = self.get()) d->OnNakamaConnected();
    };
    restoredToken_ = manager->OnConnectionRestored.Add(reconnect);
    signedInToken_ = manager->OnAuthenticationSuccess.Add(reconnect);
    // Already online means neither event may come, so the join starts here; when offline, the
    // events above start it later. The result is not awaited.
    if (manager->IsOnline()) EnsureChannelAsync();
  }
}

// Resetting life_ is what stops suspended coroutines: each keeps a weak copy in its own frame and
// checks it after a co_await before touching a member. Any new coroutine that waits and then uses
// the dialog must do the same.
void NakamaGlobalChatDlg::OnDestroy() {
  if (NakamaManager* manager = OnlineManager()) {
    manager->OnConnectionRestored.Remove(restoredToken_);
    manager->OnAuthenticationSuccess.Remove(signedInToken_);
  }
  DetachSocketHandlers();
  life_.reset();
}

// Empty when the game data or its global chat section is absent; Show then hides the rules button
// and OnClickOpenRules does nothing.
std::string NakamaGlobalChatDlg::Rules() {
  const Config* config = GeneralConfig::GameConfig.get();
  if (config == nullptr || !config->GlobalChat) return {};
  return config->GlobalChat->Rules;
}

std::string NakamaGlobalChatDlg::SessionUserId() const {
  const NakamaManager* manager = OnlineManager();
  return manager != nullptr && manager->session ? manager->session->UserId() : std::string();
}

// Passes the session's id as it is at the time of the call, not the copy that AttachSocketHandlers
// took.
bool NakamaGlobalChatDlg::IsMessageFromSelf(int index) const {
  return ChatMsgData::IsFromSelf(_messages, index, SessionUserId());
}

void NakamaGlobalChatDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  if (engine::Button* rules = _rulesButton.get()) rules->gameObject().SetActive(!Rules().empty());
  RefreshChatOnShowAsync();
}

// Every show rebuilds the list from the server's history instead of trusting what was kept while
// closed. Offline, or without a channel, the list is left empty.
ServerTask<void> NakamaGlobalChatDlg::RefreshChatOnShowAsync() {
  const std::weak_ptr<int> life = life_;
  if (!IsOnline()) {
    ClearChatMessages();
    co_return;
  }
  const bool valid = co_await ValidateOrRejoinChannelAsync();
  if (life.expired()) co_return;
  if (!valid || !_channel) {
    ClearChatMessages();
    co_return;
  }
  // Must come before the load: it also forgets the shown ids, and without that the load would skip
  // each message the list already had.
  ClearChatMessages();
  co_await LoadChatHistoryAsync();
  if (life.expired()) co_return;
  UpdateOnlineMembersCount();
}

// The flag is ignored; closing goes through the dialog manager with the same arguments either way.
void NakamaGlobalChatDlg::Close(bool /*isAnim*/) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::GlobalChatDlg, true, true);
  }
}

void NakamaGlobalChatDlg::OnClickOpenRules() {
  const std::string rules = Rules();
  if (rules.empty()) return;
  DialogManagerTemp* manager = DialogManagerTemp::Instance();
  if (manager == nullptr) return;
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->title = "قوانین";
  data->content = rules;
  manager->ShowDialog(DialogType::GeneralPopUpDlg, data, DialogType::None);
}

// The record is stored before the list is told, since the list reads its rows back through
// GetMessage. Only the player's own message asks to scroll to the bottom. With updateView false
// the message is stored and the list hears nothing.
void NakamaGlobalChatDlg::AppendMessage(bool isSelf, const std::string& text, const std::string& senderId,
                                        const std::optional<std::string>& createTime, const std::string& senderName,
                                        bool updateView, const std::string& avatarId, const std::string& frameId) {
  _messages.emplace_back(senderId, avatarId, frameId, senderName, text, isSelf, createTime);
  if (InfiniteChatScrollView* list = scrollView.get(); updateView && list != nullptr) list->AppendMessage(isSelf);
}

// Tells the list once for the whole batch, so 100 history messages cause one notification rather
// than 100. An empty batch does not scroll.
void NakamaGlobalChatDlg::AppendMessagesBatch(std::vector<ChatMsgData> messages) {
  if (messages.empty()) return;
  const int count = static_cast<int>(messages.size());
  for (ChatMsgData& m : messages) _messages.push_back(std::move(m));
  if (InfiniteChatScrollView* list = scrollView.get()) list->AppendMessages(count, true);
}

// Records and ids are cleared together, because an id left behind would block its message from
// being shown again. The list is given the provider last, when the message count is already 0.
void NakamaGlobalChatDlg::ClearChatMessages() {
  _messages.clear();
  shownIds_.clear();
  if (InfiniteChatScrollView* list = scrollView.get()) list->SetDataProvider(this);
}

// Change the channel through here so that _channel, used on the main thread, and the id the
// socket's thread compares stay in step. No channel becomes an empty id, which silences the
// handlers.
void NakamaGlobalChatDlg::SetChannel(std::optional<nakama::Channel> channel) {
  _channel = std::move(channel);
  std::lock_guard lock(listening_->mutex);
  listening_->channelId = _channel ? _channel->id : std::string();
}

// Can be called repeatedly, as each join and each show with a live channel does: the earlier
// handlers come off first, so a message is not handled twice, and the player's id is refreshed for
// a changed sign-in.
void NakamaGlobalChatDlg::AttachSocketHandlers(const std::shared_ptr<nakama::Socket>& socket) {
  if (!socket) return;
  DetachSocketHandlers();
  std::shared_ptr<Listening> shared = listening_;
  {
    std::lock_guard lock(shared->mutex);
    shared->selfId = SessionUserId();
    shared->socket = socket;
  }
  engine::Handle<NakamaGlobalChatDlg> self(this);
  // The handlers live in the socket, so they hold this state weakly and return at once when the
  // dialog has released it.
  std::weak_ptr<Listening> weak = shared;
  // Socket thread: compare, read, post.
  const int messages = socket->AddChannelMessageHandler([weak, self](const nakama::ChannelMessage& message) {
    std::shared_ptr<Listening> state = weak.lock();
    if (!state) return;
    std::string selfId;
    {
      std::lock_guard lock(state->mutex);
      if (state->channelId.empty() || state->channelId != message.channel_id) return;
      // Copied out so that the message is turned into a record without holding the lock.
      selfId = state->selfId;
    }
    ChatMsgData record = ChatMsgData::FromChannelMessage(message, selfId);
    // Captures its own copies, because it runs later on the main thread, where the dialog may be
    // gone.
    MainThreadDispatcher::Post([self, record, id = message.message_id] {
      NakamaGlobalChatDlg* d = self.get();
      // Live messages and history share one id set, so a message that comes both ways gets one
      // row: if history already inserted "m1", inserting it again reports false and the live copy
      // is dropped. Messages without an id cannot be matched and are shown as they come.
      if (d == nullptr || (!id.empty() && !d->shownIds_.insert(id).second)) return;
      d->AppendMessage(record.IsSelf(), record.Text(), record.SenderId(), record.CreatedAt(), record.SenderName(),
                       true, record.SenderAvatarId(), record.SenderFrameId());
    });
  });
  // Joins and leaves are not tallied from the event; it only triggers a recount from the socket's
  // own list.
  const int presences = socket->AddChannelPresenceHandler([weak, self](const nakama::ChannelPresenceEvent& event) {
    std::shared_ptr<Listening> state = weak.lock();
    if (!state) return;
    {
      std::lock_guard lock(state->mutex);
      if (state->channelId.empty() || state->channelId != event.channel_id) return;
    }
    MainThreadDispatcher::Post([self] {
      if (NakamaGlobalChatDlg* d = self.get()) d->UpdateOnlineMembersCount();
    });
  });
  // The lock is taken after both handlers are added, not around the calls, since the handlers use
  // the same mutex on the socket's thread.
  std::lock_guard lock(shared->mutex);
  shared->messageToken = messages;
  shared->presenceToken = presences;
}

// Tokens are swapped for 0 under the lock and the handlers removed outside it. When the socket no
// longer exists, there is nothing to remove them from.
void NakamaGlobalChatDlg::DetachSocketHandlers() {
  if (!listening_) return;
  std::shared_ptr<nakama::Socket> socket;
  int messages = 0;
  int presences = 0;
  {
    std::lock_guard lock(listening_->mutex);
    socket = listening_->socket.lock();
    messages = std::exchange(listening_->messageToken, 0);
    presences = std::exchange(listening_->presenceToken, 0);
  }
  if (!socket) return;
  socket->RemoveChannelMessageHandler(messages);
  socket->RemoveChannelPresenceHandler(presences);
}

// Returns true at once when a channel is set, so a caller that distrusts the channel must clear it
// first. Show, send, start and reconnect can overlap here, but only one join runs; the others poll
// every 0.05 seconds until it ends and share its outcome.
ServerTask<bool> NakamaGlobalChatDlg::EnsureChannelAsync() {
  const std::weak_ptr<int> life = life_;
  if (_channel) co_return true;
  if (_isJoining) {
    while (!life.expired() && _isJoining) {
      Delay step(0.05f);
      co_await step;
    }
    // The life check comes first so that _channel is not read from a destroyed dialog.
    co_return !life.expired() && _channel.has_value();
  }
  // Set before the first co_await, so no second call can get in between the check and the flag.
  // Each later exit clears it while the dialog lives; one that did not would leave later callers
  // polling without end.
  _isJoining = true;
  NakamaManager* manager = OnlineManager();
  std::shared_ptr<nakama::Socket> socket = manager != nullptr ? manager->socket : nullptr;
  if (manager == nullptr || !socket || !manager->IsOnline()) {
    _isJoining = false;
    co_return false;
  }
  AttachSocketHandlers(socket);
  // Captures nothing and takes its arguments by value, so they stay in its own frame while it
  // waits and it never touches the dialog, which may have given up on it by then.
  auto join = [](std::shared_ptr<nakama::Socket> s, std::string room) -> ServerTask<std::optional<nakama::Channel>> {
    // Named, not a temporary: GCC mishandles temporaries held across a co_await.
    OnMainThread<nakama::Result<nakama::Channel>> answer([s, room](auto done) {
      const bool sent = s->JoinChat(room, nakama::ChannelType::Room, true, false,
                                    [done](const nakama::Result<nakama::Channel>& r) { done(r); });
      // A join that could not be sent is answered here with a failure, so the coroutine below
      // resumes instead of waiting for the timeout.
      if (!sent) done(nakama::Result<nakama::Channel>::Failure({0, 0, "the socket is not connected"}));
    });
    const nakama::Result<nakama::Channel> joined = co_await answer;
    if (!joined.Ok()) {
      engine::Debug::LogWarning("[NakamaGlobalChatDlg] Join failed: " + joined.error.message);
      co_return std::nullopt;
    }
    co_return *joined.value;
  };
  ServerTask<std::optional<nakama::Channel>> joining = join(socket, roomName);
  ServerTask<void> timer = Seconds(kJoinTimeoutSeconds);
  WhenAny<std::optional<nakama::Channel>, void> first(joining, timer);
  // The index follows the argument order: 0 is the join, 1 the timer.
  const std::size_t which = co_await first;
  if (life.expired()) co_return false;
  if (which == 1) engine::Debug::LogWarning("[NakamaGlobalChatDlg] Join timed out");
  // The join's result is read only when the join won; after a timeout it has none yet, and the
  // dialog stays without a channel. A failed join also ends as no channel.
  SetChannel(which == 0 ? joining.Result() : std::nullopt);
  if (_channel) {
    engine::Handle<NakamaGlobalChatDlg> self(this);
    MainThreadDispatcher::Post([self] {
      if (NakamaGlobalChatDlg* d = self.get()) d->UpdateOnlineMembersCount();
    });
  }
  _isJoining = false;
  co_return _channel.has_value();
}

ServerTask<bool> NakamaGlobalChatDlg::ValidateOrRejoinChannelAsync() {
  if (!_channel) co_return co_await EnsureChannelAsync();
  NakamaManager* manager = OnlineManager();
  if (manager == nullptr || !manager->IsOnline()) {
    SetChannel(std::nullopt);
    co_return false;
  }
  // The channel is kept while the socket is connected, but the handlers are attached anew in case
  // the manager now holds another socket or session.
  if (manager->socket && manager->socket->IsConnected()) {
    AttachSocketHandlers(manager->socket);
    co_return true;
  }
  // Without this EnsureChannelAsync would see the old channel and return true without joining.
  SetChannel(std::nullopt);
  co_return co_await EnsureChannelAsync();
}

ServerTask<void> NakamaGlobalChatDlg::LoadChatHistoryAsync() {
  const std::weak_ptr<int> life = life_;
  NakamaManager* manager = OnlineManager();
  if (!_channel || manager == nullptr || !manager->client || !manager->session) co_return;
  // Numbers the loads so that only the latest fills the list. If a show starts load 1 and a
  // reconnect load 2, the answer to load 1 finds 1 != 2 and leaves the list alone.
  const int number = ++loadNumber_;
  // Shared copies keep the client and session alive for the request even if the manager replaces
  // them meanwhile.
  std::shared_ptr<nakama::Client> client = manager->client;
  std::shared_ptr<nakama::Session> session = manager->session;
  const std::string channelId = _channel->id;
  OnMainThread<nakama::Result<nakama::ChannelMessageList>> answer([client, session, channelId](auto done) {
    client->ListChannelMessages(*session, channelId, kHistoryLimit, false, "",
                                [done](const nakama::Result<nakama::ChannelMessageList>& r) { done(r); });
  });
  const nakama::Result<nakama::ChannelMessageList> listed = co_await answer;
  // A newer load, or a closed dialog, owns the list now.
  if (life.expired() || number != loadNumber_) co_return;
  if (!listed.Ok()) {
    engine::Debug::LogWarning("[NakamaGlobalChatDlg] History failed: " + listed.error.message);
    ClearChatMessages();
    co_return;
  }
  const std::string selfId = SessionUserId();
  std::vector<ChatMsgData> batch;
  const std::vector<nakama::ChannelMessage>& newestFirst = listed.value->messages;
  // The answer runs newest first and the list oldest first, so m3, m2, m1 is appended as m1, m2,
  // m3. Ids already shown, such as those of messages that came in live during the request, are
  // skipped.
  for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
    if (!it->message_id.empty() && !shownIds_.insert(it->message_id).second) continue;
    batch.push_back(ChatMsgData::FromChannelMessage(*it, selfId));
  }
  AppendMessagesBatch(std::move(batch));
}

// Prefers the socket's current presences over those recorded at the join, which do not follow
// later changes.
void NakamaGlobalChatDlg::UpdateOnlineMembersCount() {
  TextLabel* label = _onlineMembersText.get();
  if (!_channel || label == nullptr) return;
  std::vector<nakama::UserPresence> presences = _channel->presences;
  if (NakamaManager* manager = OnlineManager(); manager != nullptr && manager->socket) {
    if (std::optional<nakama::Channel> live = manager->socket->JoinedChannel(_channel->id)) presences = live->presences;
  }
  const std::string& own = _channel->self.user_id;
  const bool listed = !own.empty() && std::any_of(presences.begin(), presences.end(),
                                                  [&](const nakama::UserPresence& p) { return p.user_id == own; });
  // The player counts even when the server does not list them: three others alone give 4, while
  // three including the player give 3. The result is at least 1.
  label->SetText(std::to_string(presences.size() + (listed ? 0 : 1)));
}

// The value reaches only the button; the field stays usable so the next message can be typed
// during a send.
void NakamaGlobalChatDlg::SetSendInteractable(bool value) {
  if (engine::Button* send = sendButton.get()) send->SetInteractable(value);
  if (engine::InputField* input = inputField.get()) input->SetInteractable(true);
}

void NakamaGlobalChatDlg::OnSendClicked() {
  engine::InputField* input = inputField.get();
  if (_isSending || input == nullptr || MathTool::Trim(input->text()).empty()) return;
  // Checked before the field is emptied, so the typed text stays in it when the connection is
  // lost.
  if (!IsOnline()) {
    Close(true);
    if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
      manager->ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    }
    return;
  }
  // An owned copy, made before the field's text is cleared on the next line.
  std::string text(MathTool::Trim(input->text()));
  input->SetText("");
  StartCoroutine(Blur());
  if (engine::Button* send = sendButton.get()) send->SetInteractable(false);
  // Must precede SendFlow, which can finish without suspending, for instance when there is no
  // socket; set afterwards, the flag would stay true and block further sends.
  _isSending = true;
  SendFlow(std::move(text));
}

// Unlocks sending whether the send succeeded or failed.
ServerTask<void> NakamaGlobalChatDlg::SendFlow(std::string text) {
  const std::weak_ptr<int> life = life_;
  co_await SendToServerAsync(std::move(text));
  if (life.expired()) co_return;
  _isSending = false;
  SetSendInteractable(true);
}

ServerTask<bool> NakamaGlobalChatDlg::SendToServerAsync(std::string text) {
  const std::weak_ptr<int> life = life_;
  // Joins first if needed, so a send also works after an earlier join failed.
  const bool joined = co_await EnsureChannelAsync();
  if (life.expired() || !joined || !_channel) co_return false;
  ChatPayload payload;
  NakamaAccountHandler* account = NakamaAccountHandler::Instance();
  const std::string avatar = UserDataManager::Instance().userData().avatarId;
  // An unknown avatar or frame is sent as "0", not as an empty id.
  payload.avatarId = avatar.empty() ? "0" : avatar;
  payload.frameId = account != nullptr && !account->cachedFrameId.empty() ? account->cachedFrameId : "0";
  payload.content = text;
  payload.SetMessageType(ChatPayload::MessageType::Message);
  // The server writes the sender's own account into the document; these are what the client knows.
  payload.displayName = account != nullptr ? account->cachedDisplayName : std::string();
  NakamaManager* manager = OnlineManager();
  std::shared_ptr<nakama::Socket> socket = manager != nullptr ? manager->socket : nullptr;
  if (!socket || !_channel) co_return false;
  const std::string channelId = _channel->id;
  const std::string content = payload.ToJson();
  OnMainThread<nakama::Result<nakama::ChannelMessageAck>> answer([socket, channelId, content](auto done) {
    const bool sent = socket->WriteChatMessage(channelId, content,
                                               [done](const nakama::Result<nakama::ChannelMessageAck>& r) { done(r); });
    if (!sent) done(nakama::Result<nakama::ChannelMessageAck>::Failure({0, 0, "the socket is not connected"}));
  });
  // The acknowledgement only decides the return value and the warning; the row itself comes from
  // the channel message handler.
  const nakama::Result<nakama::ChannelMessageAck> ack = co_await answer;
  if (!ack.Ok()) engine::Debug::LogWarning("[NakamaGlobalChatDlg] Send failed: " + ack.error.message);
  co_return ack.Ok();
}

engine::Routine NakamaGlobalChatDlg::Blur() {
  // Waits a frame so that the submit or click that started this has finished, then looks the field
  // up again because it may be gone.
  co_await engine::NextFrame{};
  engine::InputField* input = inputField.get();
  if (input == nullptr) co_return;
  input->DeactivateInputField();
  // Clears the selection only if it is still this field, leaving alone anything selected since.
  if (engine::EventSystem* events = engine::EventSystem::current();
      events != nullptr && events->currentSelectedGameObject() == &input->gameObject()) {
    events->SetSelectedGameObject(nullptr);
  }
}

ServerTask<void> NakamaGlobalChatDlg::OnNakamaConnected() {
  const std::weak_ptr<int> life = life_;
  // The old channel belonged to the previous connection, and while it is set EnsureChannelAsync
  // would not join again.
  SetChannel(std::nullopt);
  const bool joined = co_await EnsureChannelAsync();
  // A hidden dialog stops after joining, since its next Show loads the history anyway.
  if (life.expired() || !joined || !_channel || !gameObject().activeInHierarchy()) co_return;
  engine::Handle<NakamaGlobalChatDlg> self(this);
  MainThreadDispatcher::Post([self] {
    NakamaGlobalChatDlg* d = self.get();
    if (d == nullptr) return;
    d->ClearChatMessages();
    // The handle is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures would die with this temporary lambda at the first suspension.
    [](engine::Handle<NakamaGlobalChatDlg> h) -> ServerTask<void> {
      if (NakamaGlobalChatDlg* dlg = h.get()) co_await dlg->LoadChatHistoryAsync();
      // Looked up again because the dialog may have been destroyed during the load.
      if (NakamaGlobalChatDlg* dlg = h.get()) dlg->UpdateOnlineMembersCount();
    }(self);
  });
}

}  // namespace game
