// The records of the game server's HTTP API that the game uses, and how a call ends.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nakama {

// A failed call: no answer (httpStatus 0, the transport's text), or the server's error body.
struct Error {
  int httpStatus = 0;
  // The server's status code (gRPC numbering); 0 when the server sent none.
  int code = 0;
  std::string message;
};

template <class T>
struct Result {
  std::optional<T> value;
  Error error;

  bool Ok() const { return value.has_value(); }
  static Result Success(T v) { return Result{std::move(v), {}}; }
  static Result Failure(Error e) { return Result{std::nullopt, std::move(e)}; }
};

// The answer of a call that returns nothing.
struct Done {};

struct User {
  std::string id;
  std::string username;
  std::string display_name;
  std::string avatar_url;
  std::string lang_tag;
  std::string location;
  std::string timezone;
  // JSON text.
  std::string metadata;
  std::string create_time;
  std::string update_time;
};

struct AccountDevice {
  std::string id;
  std::map<std::string, std::string> vars;
};

struct Account {
  User user;
  // JSON text.
  std::string wallet;
  std::string email;
  std::vector<AccountDevice> devices;
  // Empty when no custom id is linked.
  std::string custom_id;
  std::string verify_time;
  std::string disable_time;
};

// The fields of an account update; an unset one stays as the server has it.
struct AccountUpdate {
  std::optional<std::string> username;
  std::optional<std::string> display_name;
  std::optional<std::string> avatar_url;
  std::optional<std::string> lang_tag;
  std::optional<std::string> location;
  std::optional<std::string> timezone;
};

// One entry of the user's friend list: 0 friends, 1 invitation sent, 2 invitation received,
// 3 blocked.
struct Friend {
  User user;
  int state = 0;
  std::string update_time;
};

// A page of the friend list; the cursor leads to the next page (empty: none follows).
struct FriendList {
  std::vector<Friend> friends;
  std::string cursor;
};

struct RpcResult {
  std::string id;
  // The function's answer text, exactly as it returned it.
  std::string payload;
};

struct StorageObjectId {
  std::string collection;
  std::string key;
  // Empty for the signed-in user's own objects.
  std::string userId;
};

struct StorageObject {
  std::string collection;
  std::string key;
  std::string userId;
  // JSON text.
  std::string value;
  std::string version;
  int permissionRead = 0;
  int permissionWrite = 0;
  // Unix seconds (the API writes them as RFC 3339 text).
  int64_t createTime = 0;
  int64_t updateTime = 0;
};

struct WriteStorageObject {
  std::string collection;
  std::string key;
  // JSON text; the server keeps only JSON objects.
  std::string value;
  // Empty: write whatever is stored; "*": only when nothing is stored; else only over that version.
  std::string version;
  // 0 none, 1 the owner, 2 everyone.
  int permissionRead = 1;
  // 0 none, 1 the owner.
  int permissionWrite = 1;
};

struct StorageObjectAck {
  std::string collection;
  std::string key;
  std::string version;
  std::string userId;
};

// A notification the server keeps for a user (persistent) or sends to the user's sockets only.
struct Notification {
  std::string id;
  std::string subject;
  // JSON text.
  std::string content;
  int code = 0;
  // Empty when the server sent it.
  std::string senderId;
  // Unix seconds (the API writes them as RFC 3339 text).
  int64_t createTime = 0;
  bool persistent = false;
};

// A page of the user's kept notifications and the cursor to the ones after it; the cursor stays
// valid, so a client may keep it to ask later for what arrived since.
struct NotificationList {
  std::vector<Notification> notifications;
  std::string cacheableCursor;
};

// One score of a leaderboard or tournament; the 64-bit numbers stay the text the server sent.
struct LeaderboardRecord {
  std::string leaderboard_id;
  std::string owner_id;
  std::string username;
  std::string score;
  std::string subscore;
  int num_score = 0;
  // JSON text.
  std::string metadata;
  std::string create_time;
  std::string update_time;
  std::string expiry_time;
  std::string rank;
  int max_num_score = 0;
};

// A page of a tournament's records, and apart from it the records of the owners asked about.
struct TournamentRecordList {
  std::vector<LeaderboardRecord> records;
  std::vector<LeaderboardRecord> owner_records;
  std::string next_cursor;
  std::string prev_cursor;
  std::string rank_count;
};

// One session of a user in a realtime stream, as channel presences and events give it.
struct UserPresence {
  std::string user_id;
  std::string session_id;
  std::string username;
  bool persistence = false;
  std::string status;
};

// A chat message; its content is JSON text the sender chose.
struct ChannelMessage {
  std::string channel_id;
  std::string message_id;
  int code = 0;
  std::string sender_id;
  std::string username;
  std::string content;
  // RFC 3339 text exactly as the server wrote it; none when it sent none.
  std::optional<std::string> create_time;
  std::optional<std::string> update_time;
  bool persistent = false;
  std::string room_name;
  std::string group_id;
  std::string user_id_one;
  std::string user_id_two;
};

// The server's acknowledgement of a written message.
struct ChannelMessageAck {
  std::string channel_id;
  std::string message_id;
  int code = 0;
  std::string username;
  std::string create_time;
  std::string update_time;
  bool persistent = false;
  std::string room_name;
};

// A joined channel: the presences there at join time, then kept by its presence events.
struct Channel {
  std::string id;
  std::vector<UserPresence> presences;
  UserPresence self;
  std::string room_name;
  std::string group_id;
  std::string user_id_one;
  std::string user_id_two;
};

struct ChannelPresenceEvent {
  std::string channel_id;
  std::vector<UserPresence> joins;
  std::vector<UserPresence> leaves;
  std::string room_name;
  std::string group_id;
  std::string user_id_one;
  std::string user_id_two;
};

// The kinds of channel a join names (the API's numbers).
enum class ChannelType { Room = 1, DirectMessage = 2, Group = 3 };

struct ChannelMessageList {
  std::vector<ChannelMessage> messages;
  std::string next_cursor;
  std::string prev_cursor;
  std::string cacheable_cursor;
};

}  // namespace nakama
