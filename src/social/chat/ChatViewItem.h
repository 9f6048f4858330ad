// The row of the global room and direct-message lists: avatar and frame, name, the text in a
// bubble that grows with it, the time since it was sent, and a copy action. Players' texts and
// names are shown as typed: markup in them is never read.
#pragma once

#include <string>

#include "engine/objects/Handle.h"
#include "engine/ui/RectTransform.h"
#include "social/chat/ChatMessageItem.h"

namespace game {

class ProfileHandler;
class TextLabel;

class ChatViewItem : public ChatMessageItem {
 public:
  static constexpr float BgPaddingX = 20.0f;
  static constexpr float BgPaddingY = 50.0f;
  static constexpr float ExtraHeight = 50.0f;
  static constexpr float MinHeight = 75.0f;

  engine::Handle<TextLabel> messageText;
  // Optional.
  engine::Handle<TextLabel> senderNameText;
  engine::Handle<TextLabel> sentTime;
  engine::Handle<engine::RectTransform> messageBackground;
  engine::Handle<ProfileHandler> profileHandler;

  void Initialize() override;
  void SetMessageData(const IChatMessageData* data, int index) override;

  void SetMessage(const std::string& text);
  void SetAvatar(const std::string& avatarId);
  void SetFrame(const std::string& frameId);
  void OnClickCopyClipBoard();

  const std::string& message() const { return _message; }

 protected:
  const IChatMessageData* _chatMessageData = nullptr;
  std::string _message;
};

}  // namespace game
