// The AI companion's dialog (ChatBotDlg): the conversation as speech bubbles, the companion's
// picture following its mood, an input line with a send button and up to two suggestion chips
// (plus the layout's poetry-fortune chip). One send at a time: while the reply is awaited a
// typing bubble ends the list and the picture thinks. The screen turns to portrait while it is
// open. The conversation lives for the run; closing only hides it.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "online/services/NakamaChatbotHandler.h"
#include "social/chat/AIBotCharacterReactionHelper.h"
#include "social/chat/ChatBotSuggestionBox.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class AIChatMessageItem;

// One message of the conversation: 0 the player, 1 the companion.
struct ChatMsg {
  int32_t personId = 0;
  std::string text;
  std::string pictureName;
  std::string createTime;
};

// One of the two speakers.
struct ChatPersonInfo {
  int32_t id = 0;
  std::string name;
  std::string headIcon;
  std::string userId;
  std::string frameId;
};

// A message with its speaker, as a chat list reads it.
class ChatMsgAdapter {
 public:
  // A missing message is an argument error.
  ChatMsgAdapter(std::shared_ptr<const ChatMsg> message, const ChatPersonInfo* person);

  std::string Text() const { return message_->text; }
  std::string SenderId() const { return std::to_string(message_->personId); }
  std::string SenderName() const;
  std::string CreatedAt() const { return message_->createTime; }
  std::string SenderAvatarId() const { return person_ ? person_->headIcon : std::string(); }
  std::string SenderFrameId() const { return person_ ? person_->frameId : std::string(); }
  bool IsSelf() const { return message_->personId == 0; }
  const ChatMsg& UnderlyingChatMsg() const { return *message_; }

 private:
  std::shared_ptr<const ChatMsg> message_;
  std::optional<ChatPersonInfo> person_;
};

class AIChatBotDialogue : public BaseDialog {
 public:
  static constexpr int32_t kPlayer = 0;
  static constexpr int32_t kCompanion = 1;
  static constexpr const char* kTypingText = "در حال نوشتن ...";
  static constexpr const char* kNotReadyText = "لطفاً صبر کنید تا سیستم آماده شود...";
  // Seconds between the closing and the castle's return.
  static constexpr float kCloseSeconds = 0.3f;

  engine::Handle<engine::InputField> inputField;
  engine::Handle<engine::Button> sendButton;
  // The message list: a scroll view whose content holds one bubble row per message.
  engine::Handle<engine::ScrollRect> messageScroll;
  engine::Handle<engine::RectTransform> messageContent;
  AIApiConfig aiConfig;
  bool hasAiConfig = true;
  engine::Handle<AIBotCharacterReactionHelper> _botCharacterReactionHelper;
  engine::Handle<engine::RectTransform> _suggestionContainer;

  // The dialog that woke last.
  static AIChatBotDialogue* Instance() { return instance_.get(); }

  // The dialog's template, registered for its kind.
  static void RegisterPrefab();
  static engine::GameObject& Build(engine::Transform& parent);

  using BaseDialog::Show;
  void Show(const std::any& obj) override;
  // The back key closes as the close button does: the screen turns back and the castle returns.
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;

  // Sends the input line (the send button and the line's submit).
  void OnSendClicked();
  // A chip's press: `userMessage` is the player's bubble, `prompt` what the companion gets.
  void AddSuggestionMessage(const std::string& userMessage, const std::string& prompt);
  void CloseChatBotDialog();

  void ProcessChatBotResponse(const ChatbotMessageData& reply);
  void HandleChatBotError(const std::string& error);
  static std::string FixHalfSpace(const std::string& text);
  static std::string ToPersianNumbers(const std::string& text);
  void ShowUserNotRegisteredMessage();

  // The conversation as a chat list reads it.
  int GetMessageCount() const { return static_cast<int>(mChatMsgList.size()); }
  std::optional<ChatMsgAdapter> GetMessage(int index) const;
  bool IsMessageFromSelf(int index) const;
  const ChatPersonInfo* GetPersonInfo(int32_t id) const;

  bool isWaitingForResponse() const { return isWaitingForResponse_; }
  // The bubble rows shown, oldest first.
  std::vector<AIChatMessageItem*> Rows() const;
  // The chips made from the game data, in order.
  const std::vector<engine::Handle<ChatBotSuggestionBox>>& Chips() const { return chips_; }
  void ClearAllMessages();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitializeAIChat();
  void InitSuggestionBox();
  void AddMessage(int32_t personId, const std::string& text);
  void RemoveTypingIndicator();
  void SendToCompanion(const std::string& text);
  void UpdateSendButton();
  void RebuildRows();
  // Lays the list out and puts every bubble at its speaker's side.
  void PlaceRows();
  void ScheduleInputBlur();
  engine::Routine SendRoutine(std::shared_future<bool> task);
  engine::Routine LayoutRefresh();
  engine::Routine DelayedScroll();
  engine::Routine BlurInput();
  static engine::Routine FinishClosing();

  static inline engine::Handle<AIChatBotDialogue> instance_;
  std::vector<std::shared_ptr<ChatMsg>> mChatMsgList;
  std::map<int32_t, ChatPersonInfo> mPersonInfoDict;
  bool isWaitingForResponse_ = false;
  bool initialized_ = false;
  bool configValid_ = false;
  std::vector<engine::Handle<ChatBotSuggestionBox>> chips_;
  std::vector<engine::Handle<engine::GameObject>> rows_;
  engine::Handle<NakamaChatbotHandler> client_;
  int tokens_[4] = {0, 0, 0, 0};
};

}  // namespace game
