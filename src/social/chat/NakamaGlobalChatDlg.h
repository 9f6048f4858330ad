// The global chat room's dialog (GlobalChatDlg): joins the "global" room on the online
// manager's socket, shows its last 100 messages and each new one in the pooled list, sends the
// player's text as a chat document, shows the members present and the room's rules. It keeps
// its channel across closes and joins again after a reconnect or a new sign-in. Messages never
// show before the server relays them back.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/BaseDialog.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "nakama/ApiTypes.h"
#include "online/core/ServerTask.h"
#include "social/chat/ChatMsgData.h"
#include "social/chat/IChatDataProvider.h"

namespace nakama {
class Socket;
}

namespace game {

class InfiniteChatScrollView;
class TextLabel;

class NakamaGlobalChatDlg : public BaseDialog, public IChatDataProvider {
 public:
  // A join gives up after this long without an answer.
  static constexpr float kJoinTimeoutSeconds = 15.0f;
  static constexpr int kHistoryLimit = 100;

  // Its template: the list with its two row kinds, the input line, send and rules buttons.
  static void RegisterPrefab();

  engine::Handle<engine::InputField> inputField;
  engine::Handle<engine::Button> sendButton;
  engine::Handle<InfiniteChatScrollView> scrollView;
  engine::Handle<TextLabel> _onlineMembersText;
  std::string roomName = "global";
  int maxMessageLength = 150;
  bool debugLogging = false;
  engine::Handle<engine::Button> _rulesButton;

  std::vector<ChatMsgData> _messages;
  std::optional<nakama::Channel> _channel;
  bool _isSending = false;
  bool _isJoining = false;

  using BaseDialog::Close;
  using BaseDialog::Show;
  void Show(const std::any& obj) override;
  void Close(bool isAnim);
  void OnClickOpenRules();
  void OnSendClicked();

  int GetMessageCount() const override { return static_cast<int>(_messages.size()); }
  const IChatMessageData* GetMessage(int index) const override { return ChatMsgData::At(_messages, index); }
  bool IsMessageFromSelf(int index) const override;

  void AppendMessage(bool isSelf, const std::string& text, const std::string& senderId,
                     const std::optional<std::string>& createTime, const std::string& senderName, bool updateView,
                     const std::string& avatarId, const std::string& frameId);
  void AppendMessagesBatch(std::vector<ChatMsgData> messages);
  void ClearChatMessages();

  ServerTask<bool> EnsureChannelAsync();
  ServerTask<bool> ValidateOrRejoinChannelAsync();
  ServerTask<void> LoadChatHistoryAsync();
  ServerTask<bool> SendToServerAsync(std::string text);
  void UpdateOnlineMembersCount();
  void SetSendInteractable(bool value);
  // The rules text of the server's game data; empty without one.
  static std::string Rules();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct Listening;

  ServerTask<void> RefreshChatOnShowAsync();
  ServerTask<void> OnNakamaConnected();
  ServerTask<void> SendFlow(std::string text);
  engine::Routine Blur();
  void AttachSocketHandlers(const std::shared_ptr<nakama::Socket>& socket);
  void DetachSocketHandlers();
  void SetChannel(std::optional<nakama::Channel> channel);
  std::string SessionUserId() const;

  std::shared_ptr<Listening> listening_;
  std::set<std::string> shownIds_;
  int loadNumber_ = 0;
  int restoredToken_ = 0;
  int signedInToken_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
