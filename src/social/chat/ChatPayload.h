// The JSON document a chat message carries as its content: the text with the sender's avatar,
// frame and display name. Messages from older or other clients may carry anything else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class ChatPayload {
 public:
  enum class MessageType { None = 0, Message = 1 };

  // Absent keys read as none; the fallbacks of the reading rule depend on that.
  std::optional<std::string> avatarId;
  std::optional<std::string> frameId;
  std::optional<std::string> content;
  std::optional<std::string> type;
  std::optional<std::string> displayName;

  void SetMessageType(MessageType messageType);
  MessageType GetMessageType() const;

  // One compact object, keys in the order above, every value a string (none writes "").
  std::string ToJson() const;

  // None for empty content or content that is not such a document; never throws.
  static std::optional<ChatPayload> ExtractPayload(std::string_view content);
  // The document's text when it has one that is not blank, else the content itself.
  static std::string ExtractText(std::string_view content);
};

}  // namespace game
