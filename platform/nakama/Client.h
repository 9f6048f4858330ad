// The game server's HTTP API: device sign-in, session refresh, the account, server functions,
// storage objects and the health check. Each call runs on the HTTP client's workers and hands
// its result to the callback there; the game moves it to its main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nakama/ApiTypes.h"
#include "nakama/Session.h"
#include "net/HttpRequest.h"

namespace net {
class HttpClient;
}

namespace nakama {

struct ClientOptions {
  std::string scheme = "http";
  std::string host = "127.0.0.1";
  int port = 7350;
  // Presented as the Basic user name when signing in; never logged.
  std::string serverKey;
  // For every request; zero means no limit.
  net::Timeout timeout{10000};
};

class Client {
 public:
  template <class T>
  using Callback = std::function<void(const Result<T>&)>;

  explicit Client(ClientOptions options);
  // Stops transfers in flight; their callbacks are dropped.
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  const ClientOptions& Options() const { return options_; }
  std::string BaseUrl() const;

  // Signs the device in; `create` makes the account when none exists. The username is sent only
  // when given.
  void AuthenticateDevice(const std::string& id, const std::optional<std::string>& username, bool create,
                          const std::map<std::string, std::string>& vars,
                          Callback<std::shared_ptr<Session>> done);
  // A new session from the session's refresh token.
  void SessionRefresh(const Session& session, const std::map<std::string, std::string>& vars,
                      Callback<std::shared_ptr<Session>> done);
  void GetAccount(const Session& session, Callback<Account> done);
  // Sends only the fields that are set.
  void UpdateAccount(const Session& session, const AccountUpdate& update, Callback<Done> done);
  // The users of those ids that exist.
  void GetUsers(const Session& session, const std::vector<std::string>& ids, Callback<std::vector<User>> done);
  // A page of the user's friend list: of one state when given, `limit` entries (the server's
  // default when unset), from the cursor of a previous page (empty: the first).
  void ListFriends(const Session& session, std::optional<int> state, std::optional<int> limit,
                   const std::string& cursor, Callback<FriendList> done);
  // Asks those users to be friends, or accepts their invitations.
  void AddFriends(const Session& session, const std::vector<std::string>& ids, Callback<Done> done);
  // Ends the friendships or invitations with those users.
  void DeleteFriends(const Session& session, const std::vector<std::string>& ids, Callback<Done> done);
  // Calls a server function with a JSON text; the server's error (unknown function, rejected
  // session, an error raised inside the function) comes back as an error, never as a payload.
  void Rpc(const Session& session, const std::string& id, const std::string& payload, Callback<RpcResult> done);
  void ReadStorageObjects(const Session& session, const std::vector<StorageObjectId>& ids,
                          Callback<std::vector<StorageObject>> done);
  void WriteStorageObjects(const Session& session, const std::vector<WriteStorageObject>& objects,
                           Callback<std::vector<StorageObjectAck>> done);
  // A tournament's records: the top page of `limit` records (none asked when limit is unset) and
  // the records of `ownerIds`; `expiry` picks an ended period, `cursor` a further page.
  void ListTournamentRecords(const Session& session, const std::string& tournamentId,
                             const std::vector<std::string>& ownerIds, std::optional<int> limit,
                             const std::optional<int64_t>& expiry, const std::string& cursor,
                             Callback<TournamentRecordList> done);
  // The records around `ownerId`'s in a tournament's period (the running one without `expiry`).
  void ListTournamentRecordsAroundOwner(const Session& session, const std::string& tournamentId,
                                        const std::string& ownerId, std::optional<int> limit,
                                        const std::optional<int64_t>& expiry, Callback<TournamentRecordList> done);
  // Joins the session's user to the tournament.
  void JoinTournament(const Session& session, const std::string& tournamentId, Callback<Done> done);
  // A page of the user's kept notifications, oldest first, after the cacheable cursor (none: from
  // the first); the page's cursor leads on to what follows.
  void ListNotifications(const Session& session, std::optional<int> limit, const std::string& cacheableCursor,
                         Callback<NotificationList> done);
  // A channel's kept messages: newest first unless `forward`; `cursor` continues a page.
  void ListChannelMessages(const Session& session, const std::string& channelId, int limit, bool forward,
                           const std::string& cursor, Callback<ChannelMessageList> done);
  // Deletes the user's notifications with these ids in one request.
  void DeleteNotifications(const Session& session, const std::vector<std::string>& ids, Callback<Done> done);
  // GET "{scheme}://{host}:{port}/healthcheck"; success is any 2xx answer.
  void HealthCheck(Callback<Done> done);

  static std::string HealthCheckUrl(const std::string& scheme, const std::string& host, int port);

 private:
  ClientOptions options_;
  std::unique_ptr<net::HttpClient> http_;
};

}  // namespace nakama
