// Cursor "m:<position>:f" pages on to later messages, "m:<position>:b" to earlier ones.
#include "ChatHistory.h"

#include "ApiError.h"
#include "encoding/Base64.h"

namespace gmserver {
namespace {

// For position 42 going forward the text is "m:42:f", encoded in the URL alphabet.
std::string Cursor(int64_t seq, bool forward) {
  return encoding::Base64Encode("m:" + std::to_string(seq) + (forward ? ":f" : ":b"), encoding::Base64Alphabet::Url);
}

}  // namespace

ChatPage ChatHistory::List(Database& db, const std::string& channelId, int limit, bool forward,
                           const std::string& cursor) {
  std::optional<int64_t> from;
  if (!cursor.empty()) {
    const auto decoded = encoding::Base64Decode(cursor, encoding::Base64Alphabet::Url);
    // The prefix and suffix take four characters, so a longer text has at least one for the
    // number.
    bool ok = decoded && decoded->size() > 4 && decoded->rfind("m:", 0) == 0;
    if (ok) {
      const char way = decoded->back();
      ok = (way == 'f' || way == 'b') && (*decoded)[decoded->size() - 2] == ':';
      if (ok) {
        // The cursor's direction overrides the caller's argument.
        forward = way == 'f';
        try {
          size_t used = 0;
          // "m:42:f" has six characters, so this takes two from index 2: "42".
          const std::string number = decoded->substr(2, decoded->size() - 4);
          from = std::stoll(number, &used);
          // Rejects trailing text such as "42x", and negatives; an overflowing number throws and
          // is refused too.
          ok = used == number.size() && *from >= 0;
        } catch (const std::exception&) {
          ok = false;
        }
      }
    }
    if (!ok) throw ApiError(GrpcCode::InvalidArgument, "Malformed cursor was used.");
  }
  ChannelMessagePage found = db.ListChannelMessages(channelId, limit, forward, from);
  ChatPage page;
  page.messages = std::move(found.messages);
  if (page.messages.empty()) return page;
  if (found.more) page.nextCursor = Cursor(page.messages.back().seq, forward);
  if (!cursor.empty()) page.prevCursor = Cursor(page.messages.front().seq, !forward);
  // Going backward the newest message comes first. A page of 9, 8, 7 gives next "m:7:b" if more
  // remain, previous "m:9:f" if a cursor was used, and cacheable "m:9:f".
  const int64_t newest = forward ? page.messages.back().seq : page.messages.front().seq;
  page.cacheableCursor = Cursor(newest, true);
  return page;
}

}  // namespace gmserver
