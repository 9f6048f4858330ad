// One chat message as a chat list and its rows see it.
#pragma once

#include <optional>
#include <string>

namespace game {

class IChatMessageData {
 public:
  virtual ~IChatMessageData() = default;
  virtual std::string Text() const = 0;
  virtual std::string SenderId() const = 0;
  virtual std::string SenderName() const = 0;
  // The server's creation time text as it came; none when the server gave none.
  virtual std::optional<std::string> CreatedAt() const = 0;
  virtual std::string SenderAvatarId() const = 0;
  virtual std::string SenderFrameId() const = 0;
  virtual bool IsSelf() const = 0;
};

}  // namespace game
