// The record a chat dialog keeps per message, and the one rule that reads a server channel
// message into it (live and history alike).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "nakama/ApiTypes.h"
#include "social/chat/IChatMessageData.h"

namespace game {

class ChatMsgData : public IChatMessageData {
 public:
  ChatMsgData() = default;
  // Empty avatar and frame ids stand for "0", the defaults.
  ChatMsgData(std::string senderId, std::string avatarId, std::string frameId, std::string senderName,
              std::string text, bool isSelf, std::optional<std::string> createdAt);

  std::string Text() const override { return Text_; }
  std::string SenderId() const override { return SenderId_; }
  std::string SenderName() const override { return SenderName_; }
  std::optional<std::string> CreatedAt() const override { return CreatedAt_; }
  std::string SenderAvatarId() const override { return SenderAvatarId_; }
  std::string SenderFrameId() const override { return SenderFrameId_; }
  bool IsSelf() const override { return IsSelf_; }

  // The payload's text, avatar, frame and name with their fallbacks; own when `sessionUserId`
  // (empty without a login session) is the sender.
  static ChatMsgData FromChannelMessage(const nakama::ChannelMessage& message, const std::string& sessionUserId);

  // The provider rules over a dialog's list: null out of range; own by the flag or the sender id.
  static const IChatMessageData* At(const std::vector<ChatMsgData>& messages, int index);
  static bool IsFromSelf(const std::vector<ChatMsgData>& messages, int index, const std::string& sessionUserId);

 private:
  std::string SenderId_;
  std::string SenderAvatarId_ = "0";
  std::string SenderFrameId_ = "0";
  std::string SenderName_;
  std::string Text_;
  bool IsSelf_ = false;
  std::optional<std::string> CreatedAt_;
};

}  // namespace game
