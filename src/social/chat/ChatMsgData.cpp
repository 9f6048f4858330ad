// Reading server channel messages into chat records.
#include "social/chat/ChatMsgData.h"

#include <utility>

#include "core/config/MathTool.h"
#include "social/chat/ChatPayload.h"

namespace game {

// Builds chat records either from ready values or from a server channel message, whose content is
// parsed as a payload and completed with fallbacks. The static lookups then work on a dialog's
// list of such records, and the ownership test goes through the same bounds check as the plain
// lookup.
ChatMsgData::ChatMsgData(std::string senderId, std::string avatarId, std::string frameId, std::string senderName,
                         std::string text, bool isSelf, std::optional<std::string> createdAt)
    : SenderId_(std::move(senderId)),
      SenderAvatarId_(avatarId.empty() ? "0" : std::move(avatarId)),
      SenderFrameId_(frameId.empty() ? "0" : std::move(frameId)),
      SenderName_(std::move(senderName)),
      Text_(std::move(text)),
      IsSelf_(isSelf),
      CreatedAt_(std::move(createdAt)) {}

ChatMsgData ChatMsgData::FromChannelMessage(const nakama::ChannelMessage& message, const std::string& sessionUserId) {
  std::optional<ChatPayload> payload = ChatPayload::ExtractPayload(message.content);
  // Blank text counts as missing: a payload with content "  " makes Text_ the whole raw message
  // content, just as for a message that is no payload at all.
  const bool hasText = payload && payload->content && !MathTool::Trim(*payload->content).empty();
  const bool hasName = payload && payload->displayName && !payload->displayName->empty();
  ChatMsgData record;
  record.SenderId_ = message.sender_id;
  record.SenderAvatarId_ = payload && payload->avatarId ? *payload->avatarId : "0";
  record.SenderFrameId_ = payload && payload->frameId ? *payload->frameId : "0";
  record.SenderName_ = hasName ? *payload->displayName : message.username;
  record.Text_ = hasText ? *payload->content : message.content;
  // Without the empty check, a message with no sender id would count as own when there is no
  // session.
  record.IsSelf_ = !sessionUserId.empty() && sessionUserId == message.sender_id;
  record.CreatedAt_ = message.create_time;
  return record;
}

// The pointer aims into the vector, so it holds only until the list is reallocated or the element
// removed.
const IChatMessageData* ChatMsgData::At(const std::vector<ChatMsgData>& messages, int index) {
  if (index < 0 || index >= static_cast<int>(messages.size())) return nullptr;
  return &messages[static_cast<std::size_t>(index)];
}

bool ChatMsgData::IsFromSelf(const std::vector<ChatMsgData>& messages, int index, const std::string& sessionUserId) {
  const IChatMessageData* message = At(messages, index);
  if (message == nullptr) return false;
  // The stored flag wins even with no session id; the id comparison covers records whose flag was
  // not set.
  if (message->IsSelf()) return true;
  return !sessionUserId.empty() && message->SenderId() == sessionUserId;
}

}  // namespace game
