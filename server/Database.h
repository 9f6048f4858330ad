// The server's state in one SQLite file: accounts, device and custom ids, storage objects,
// tournament records, kept notifications.
// Every write is one transaction; the file runs in WAL mode.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "nakama/ApiTypes.h"

struct sqlite3;

namespace gmserver {

inline constexpr char kSystemUserId[] = "00000000-0000-0000-0000-000000000000";

struct Account {
  std::string id;
  std::string username;
  std::string displayName;
  std::string avatarUrl;
  std::string langTag;
  std::string location;
  std::string timezone;
  std::string metadata = "{}";
  std::string customId;
  int64_t createTime = 0;
  int64_t updateTime = 0;
  std::vector<std::string> deviceIds;
};

struct AccountUpdate {
  std::optional<std::string> username, displayName, avatarUrl, langTag, location, timezone;
  // A JSON object text; replaces the stored metadata (the server's own code only).
  std::optional<std::string> metadata;
};

// The game server's friend states, as one user sees another.
enum class FriendState : int { Friend = 0, InviteSent = 1, InviteReceived = 2, Blocked = 3 };

struct Friend {
  Account user;
  int state = 0;
  int64_t updateTime = 0;
};

// A page of a user's friend list and the position the next page starts at (0: none follows).
struct FriendPage {
  std::vector<Friend> friends;
  int64_t next = 0;
};

// What adding a friend did: nothing (already asked, already friends, or blocked), a new
// invitation, or an accepted one.
enum class FriendAdd { Nothing, Invited, Accepted };

struct SignIn {
  std::string userId;
  std::string username;
  bool created = false;
};

// The storage records are the API client's own: one record for an object on both sides.
using StorageObject = nakama::StorageObject;
using StorageObjectId = nakama::StorageObjectId;  // an empty userId: the system owner

struct StorageWrite {
  std::string collection;
  std::string key;
  std::string userId;   // owner
  std::string value;    // a JSON object text
  std::string version;  // "" no check, "*" only when absent, else must match
  int permissionRead = 1;
  int permissionWrite = 1;
};

using StorageAck = nakama::StorageObjectAck;

// One score in a tournament; `rank` counts from 1 in the tournament's order.
struct TournamentRecord {
  std::string tournamentId;
  std::string ownerId;
  std::string username;
  int64_t score = 0;
  int64_t subscore = 0;
  int numScore = 0;
  std::string metadata = "{}";
  int64_t createTime = 0;
  int64_t updateTime = 0;
  int64_t expiryTime = 0;  // the end of the record's period
  int64_t maxNumScore = 0;
  int64_t rank = 0;
};

struct TournamentRecords {
  std::vector<TournamentRecord> records;       // the top page
  std::vector<TournamentRecord> ownerRecords;  // of the owners asked about, in the order asked
  int64_t rankCount = 0;
  std::string nextCursor;  // raw; the API encodes it
  std::string prevCursor;
};

// A tournament as it was created; one active period from its start, `duration` long, cut short
// by its end time when that comes first (reset schedules are not offered).
struct Tournament {
  std::string id;
  bool authoritative = false;
  std::string sortOrder = "desc";  // "desc" or "asc"
  std::string op = "best";         // "best", "set", "incr" or "decr"
  int64_t duration = 0;
  std::string metadata = "{}";
  std::string title;
  std::string description;
  int64_t category = 0;
  int64_t startTime = 0;
  int64_t endTime = 0;  // 0: none
  int64_t maxSize = 0;  // 0: no limit
  int64_t maxNumScore = 1000000;
  bool joinRequired = false;
  int64_t createTime = 0;
  int64_t size = 0;  // players with a record in the period

  int64_t EndActive() const {
    const int64_t end = startTime + duration;
    return endTime > 0 && endTime < end ? endTime : end;
  }
  bool ActiveAt(int64_t now) const { return startTime <= now && now < EndActive(); }
};

struct TournamentPage {
  std::vector<Tournament> tournaments;
  std::string nextCursor;  // raw; the API encodes it
};

// Who writes a score: the server's own code, or a client through the API.
enum class ScoreWriter { Server, Client };

// The notification records are the API client's own.
using Notification = nakama::Notification;

// A page of one user's kept notifications, in the order they were kept; `last` is where the
// page ended (0 for an empty page), the position a next page starts after.
struct NotificationPage {
  std::vector<Notification> notifications;
  int64_t last = 0;
};

// A kept chat message; `seq` is its place in the order messages were kept.
struct ChannelMessage {
  int64_t seq = 0;
  std::string messageId;
  std::string channelId;
  int code = 0;
  std::string senderId;
  std::string username;
  std::string content;
  int64_t createTime = 0;
  int64_t updateTime = 0;
  std::string roomName;
  std::string groupId;
  std::string userIdOne;
  std::string userIdTwo;
};

// A page of a channel's messages in the order asked; `more` when others lie past its end.
struct ChannelMessagePage {
  std::vector<ChannelMessage> messages;
  bool more = false;
};

// Who is asking: a signed-in user, or the server's own code (no permission checks).
struct Caller {
  std::string userId;  // empty for the server's own code
  bool Authoritative() const { return userId.empty(); }
};

class Database {
 public:
  explicit Database(const std::filesystem::path& file);  // throws std::runtime_error
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  SignIn AuthenticateDevice(const std::string& deviceId, bool create, const std::string& username);
  SignIn AuthenticateCustom(const std::string& customId, bool create, const std::string& username);
  void LinkCustom(const std::string& userId, const std::string& customId);
  std::optional<Account> GetAccount(const std::string& userId);
  void UpdateAccount(const std::string& userId, const AccountUpdate& update);

  std::vector<StorageObject> Read(const Caller& caller, const std::vector<StorageObjectId>& ids);
  // All or nothing: one refused object refuses the whole batch.
  std::vector<StorageAck> Write(const Caller& caller, const std::vector<StorageWrite>& writes);
  // Objects of a collection the caller may read (of one owner when userId is set), in key order.
  std::vector<StorageObject> List(const Caller& caller, const std::string& collection,
                                  const std::optional<std::string>& userId, int limit,
                                  const std::string& cursor, std::string* nextCursor);

  // Creates the tournament unless one with its id exists (that one is left as it is). A reset
  // schedule is refused: periods repeat on no server of this kind.
  void CreateTournament(const Tournament& t, const std::string& resetSchedule);
  std::optional<Tournament> GetTournament(const std::string& id);
  // Of categories [categoryStart, categoryEnd], ordered by category, start time and id. Without
  // times: those running or still to come at `now`; `startTime` keeps those starting at or
  // after it; `endTime` 0 only those without an end, above 0 those ending by it.
  TournamentPage ListTournaments(int64_t categoryStart, int64_t categoryEnd, std::optional<int64_t> startTime,
                                 std::optional<int64_t> endTime, int limit, const std::string& cursor, int64_t now);
  // Joins the owner to the running period (an empty record); joining again changes nothing.
  void JoinTournament(const std::string& id, const std::string& ownerId, const std::string& username, int64_t now);
  // Applies a score by the tournament's operator (or `op` when given) in the running period.
  TournamentRecord WriteTournamentRecord(const std::string& tournamentId, const std::string& ownerId,
                                         const std::string& username, int64_t score, int64_t subscore,
                                         const std::optional<std::string>& metadata, ScoreWriter writer,
                                         const std::optional<std::string>& op, int64_t now);
  // The period ending at `expiry` (the running one when none is given), in the tournament's
  // order: a page of `limit` records from `cursor` (none: no page) and the named owners'.
  TournamentRecords ListTournamentRecords(const std::string& tournamentId, const std::vector<std::string>& ownerIds,
                                          int limit, const std::string& cursor, std::optional<int64_t> expiry,
                                          int64_t now);
  // `limit` records of the period with the owner's near the middle; none when the owner has none.
  TournamentRecords ListTournamentRecordsAroundOwner(const std::string& tournamentId, const std::string& ownerId,
                                                     int limit, std::optional<int64_t> expiry, int64_t now);

  bool UserExists(const std::string& userId);
  // The accounts of those ids that exist, in the order asked (each once).
  std::vector<Account> GetUsers(const std::vector<std::string>& ids);

  // The user's friend list (of one state when given), friends first, from position `offset`.
  FriendPage ListFriends(const std::string& userId, std::optional<int> state, int limit, int64_t offset);
  // The user asks `targetId` to be a friend, or accepts the target's invitation.
  FriendAdd AddFriend(const std::string& userId, const std::string& targetId);
  // Ends the relation both ways (a friendship, an invitation either way, a block by the user);
  // a block by the target stays.
  void DeleteFriend(const std::string& userId, const std::string& targetId);
  // The user blocks the target: the target's side of the relation is dropped.
  void BlockFriend(const std::string& userId, const std::string& targetId);
  // Keeps the notifications for their users (all or none); each user must exist.
  void SaveNotifications(const std::vector<std::pair<std::string, Notification>>& notifications);
  // At most `limit` of the user's notifications kept after position `after` (0: from the first).
  NotificationPage ListNotifications(const std::string& userId, int limit, int64_t after);
  // Deletes those of the ids that are the user's; others are left alone.
  void DeleteNotifications(const std::string& userId, const std::vector<std::string>& ids);

  void SaveChannelMessage(const ChannelMessage& message);
  // At most `limit` messages of the channel, oldest first when `ascending`, else newest first,
  // starting past position `from` (none: from the first or the newest).
  ChannelMessagePage ListChannelMessages(const std::string& channelId, int limit, bool ascending,
                                         std::optional<int64_t> from);

  static std::string NewUuid();
  static int64_t Now();

 private:
  void Prepare(const std::filesystem::path& file);
  void Exec(const char* sql);
  std::optional<StorageObject> FindObject(const std::string& collection, const std::string& key,
                                          const std::string& owner);
  std::optional<std::string> UserIdFor(const char* sql, const std::string& id);
  std::optional<Account> ReadAccount(const std::string& userId);
  std::optional<int> EdgeState(const std::string& source, const std::string& destination);
  void SetEdge(const std::string& source, const std::string& destination, FriendState state);
  void DropEdge(const std::string& source, const std::string& destination);
  SignIn CreateUser(const std::string& username, const char* idColumnSql, const std::string& id);

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace gmserver
