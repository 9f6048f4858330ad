// Pages of a channel's kept messages, for the API's listing and the modules' alike. Cursors are
// opaque to clients: they name the message a page ended at and which way the next page goes.
#pragma once

#include <string>
#include <vector>

#include "Database.h"

namespace gmserver {

struct ChatPage {
  std::vector<ChannelMessage> messages;
  std::string nextCursor;
  std::string prevCursor;
  std::string cacheableCursor;
};

class ChatHistory {
 public:
  // Oldest first when `forward`, else newest first; a cursor goes on the way it was made.
  // ApiError (InvalidArgument) for a cursor this server did not make.
  static ChatPage List(Database& db, const std::string& channelId, int limit, bool forward, const std::string& cursor);
};

}  // namespace gmserver
