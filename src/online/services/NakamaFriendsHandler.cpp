// The friends client.
#include "online/services/NakamaFriendsHandler.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/system/Debug.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/NakamaManager.h"
#include "online/services/NakamaAccountHandler.h"

namespace game {

namespace {

// Reads the first page of the player's friend list from the server and turns it into panel rows,
// and changes a friendship by user id. Each call takes the current client and session through
// Connected and gives up quietly when either is missing. Both list readers share FirstPage, while
// the four friendship changes share ChangeAsync. Server refusals and exceptions end as a warning
// and an empty or false result, so the tasks report no reason to the caller.
constexpr const char* kTag = "[NakamaFriendsHandler] ";

// Shared ownership keeps the client and session alive while a call is pending, even if the manager
// replaces its own pointers meanwhile.
struct Connection {
  std::shared_ptr<nakama::Client> client;
  std::shared_ptr<nakama::Session> session;
};

// The friends calls need only a client and a session, not the socket.
std::optional<Connection> Connected() {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !manager->client || !manager->session) return std::nullopt;
  return Connection{manager->client, manager->session};
}

void Warn(const std::string& operation, const std::string& message) {
  engine::Debug::LogWarning(std::string(kTag) + operation + " failed: " + message);
}

// The first page of the whole friend list; throws with the server's message on failure.
ServerTask<std::vector<nakama::Friend>> FirstPage(Connection with) {
  using Got = nakama::Result<nakama::FriendList>;
  // A named awaitable: GCC 12 mishandles temporaries holding capturing lambdas in coroutines.
  OnMainThread<Got> call([with](OnMainThread<Got>::Done done) {
    with.client->ListFriends(*with.session, std::nullopt, NakamaFriendsHandler::FriendsListLimit, {},
                             [done = std::move(done)](const Got& answer) { done(answer); });
  });
  Got answer = co_await call;
  // Turning a refusal into an exception lets the callers handle it in the same catch as a thrown
  // one.
  if (!answer.Ok()) throw std::runtime_error(answer.error.message);
  co_return std::move(answer.value->friends);
}

}  // namespace

std::optional<FriendRowData> NakamaFriendsHandler::RowOf(const nakama::Friend& entry) {
  const nakama::User& user = entry.user;
  // An entry without a user id could not be acted on from the panel, so it gives no row.
  if (user.id.empty()) return std::nullopt;
  FriendRowData row;
  row.UserId = user.id;
  // With an empty display name and the user name "ali" the row shows "ali"; Username itself is
  // filled either way.
  row.DisplayName = user.display_name.empty() ? user.username : user.display_name;
  row.Username = user.username;
  row.AvatarId = user.avatar_url.empty() ? "0" : user.avatar_url;
  row.FrameId = NakamaAccountHandler::ParseFrameIdFromMetadata(user.metadata);
  row.State = entry.state;
  return row;
}

std::vector<FriendRowData> NakamaFriendsHandler::RowsOf(const std::vector<nakama::Friend>& entries) {
  std::vector<FriendRowData> rows;
  for (const nakama::Friend& entry : entries) {
    std::optional<FriendRowData> row = RowOf(entry);
    // Drops the other states the server may list, such as invitations the player sent and blocked
    // users.
    if (row && (row->State == StateFriend || row->State == StateInvitationReceived)) rows.push_back(std::move(*row));
  }
  // The sort is stable, so the server's order survives within each group. Entries A(0), B(2),
  // C(1), D(0) lose C to the filter and come out as B, A, D.
  std::stable_sort(rows.begin(), rows.end(), [](const FriendRowData& a, const FriendRowData& b) {
    return a.State == StateInvitationReceived && b.State != StateInvitationReceived;
  });
  return rows;
}

ServerTask<std::vector<FriendRowData>> NakamaFriendsHandler::GetFriendsAndRequestsAsync() {
  const std::optional<Connection> with = Connected();
  if (!with) co_return std::vector<FriendRowData>{};
  std::vector<nakama::Friend> entries;
  try {
    entries = co_await FirstPage(*with);
  } catch (const std::exception& e) {
    Warn("GetFriendsAndRequestsAsync", e.what());
    co_return std::vector<FriendRowData>{};
  }
  co_return RowsOf(entries);
}

// Shared body of the four changes: add picks the server call and operation only names the caller
// in warnings. The id is taken by value because the public wrappers receive a reference that may
// not outlive the wait.
ServerTask<bool> NakamaFriendsHandler::ChangeAsync(const char* operation, bool add, std::string userId) {
  const std::optional<Connection> with = Connected();
  if (userId.empty() || !with) co_return false;
  const std::vector<std::string> ids{userId};
  nakama::Result<nakama::Done> answer;
  try {
    using Got = nakama::Result<nakama::Done>;
    OnMainThread<Got> call([with, ids, add](OnMainThread<Got>::Done done) {
      // Built once and moved into whichever branch runs; the server's answer then resumes the
      // coroutine through done.
      auto told = [done = std::move(done)](const Got& got) { done(got); };
      if (add) {
        with->client->AddFriends(*with->session, ids, std::move(told));
      } else {
        with->client->DeleteFriends(*with->session, ids, std::move(told));
      }
    });
    answer = co_await call;
  } catch (const std::exception& e) {
    Warn(operation, e.what());
    co_return false;
  }
  if (!answer.Ok()) {
    Warn(operation, answer.error.message);
    co_return false;
  }
  co_return true;
}

ServerTask<bool> NakamaFriendsHandler::SendFriendRequestAsync(const std::string& userId) {
  return ChangeAsync("SendFriendRequestAsync", true, userId);
}

ServerTask<bool> NakamaFriendsHandler::AcceptRequestAsync(const std::string& userId) {
  // The server has no separate accept call: adding a user who has already invited the player makes
  // the two friends.
  return ChangeAsync("AcceptRequestAsync", true, userId);
}

ServerTask<bool> NakamaFriendsHandler::DeclineRequestAsync(const std::string& userId) {
  // Deleting the entry serves for both refusing an invitation and ending a friendship.
  return ChangeAsync("DeclineRequestAsync", false, userId);
}

ServerTask<bool> NakamaFriendsHandler::RemoveFriendAsync(const std::string& userId) {
  return ChangeAsync("RemoveFriendAsync", false, userId);
}

// False also covers an empty id, no connection and a failed fetch, so it does not prove that the
// user is absent.
ServerTask<bool> NakamaFriendsHandler::IsUserInFriendListAsync(const std::string& userId) {
  const std::optional<Connection> with = Connected();
  if (userId.empty() || !with) co_return false;
  std::vector<nakama::Friend> entries;
  try {
    entries = co_await FirstPage(*with);
  } catch (const std::exception& e) {
    Warn("IsUserInFriendListAsync", e.what());
    co_return false;
  }
  co_return std::any_of(entries.begin(), entries.end(),
                        [&userId](const nakama::Friend& f) { return f.user.id == userId; });
}

}  // namespace game
