// The indexed message source of a chat list: 0 is the oldest message, count - 1 the newest.
#pragma once

namespace game {

class IChatMessageData;

class IChatDataProvider {
 public:
  virtual ~IChatDataProvider() = default;
  virtual int GetMessageCount() const = 0;
  // Null for an index outside 0 .. count - 1. The message stays the provider's.
  virtual const IChatMessageData* GetMessage(int index) const = 0;
  // False for an index outside the range.
  virtual bool IsMessageFromSelf(int index) const = 0;
};

}  // namespace game
