// Chat channels as the game server keeps them: who has joined which room or direct chat (one
// presence a socket session), the messages relayed to every joined socket, the sender's too,
// and kept in the database when the sender joined with persistence on.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "Database.h"

namespace gmserver {

class ChatHub {
 public:
  // Hands one envelope's text to a socket; called on another socket's thread, so it must only queue.
  using Deliver = std::function<void(const std::string& envelope)>;

  explicit ChatHub(Database& db) : db_(db) {}

  // A socket session, from its start until Detach (which leaves its channels).
  int Attach(const std::string& userId, const std::string& username, const std::string& sessionId, Deliver deliver);
  void Detach(int token);

  // The answers are the realtime API's records; bad input throws ApiError (InvalidArgument).
  nlohmann::json Join(int token, const nlohmann::json& request);
  void Leave(int token, const std::string& channelId);
  nlohmann::json Send(int token, const std::string& channelId, const std::string& content);

  // Whether the user may read the channel's messages; ApiError for an id that names none.
  static void CheckReadable(const std::string& userId, const std::string& channelId);

  static nlohmann::json MessageJson(const ChannelMessage& message);

 private:
  struct Session {
    std::string userId;
    std::string username;
    std::string sessionId;
    Deliver deliver;
  };
  struct Presence {
    bool persistence = true;
    bool hidden = false;
  };
  struct Channel {
    std::string roomName, groupId, userIdOne, userIdTwo;
    std::map<int, Presence> members;  // by session token
  };

  nlohmann::json PresenceJson(const Session& s, const Presence& p) const;
  void Tag(nlohmann::json& record, const Channel& c) const;
  // To every member of the channel but `except` (0: all).
  void Broadcast(const Channel& c, const std::string& envelope, int except);
  void LeaveLocked(int token, const std::string& channelId);

  Database& db_;
  std::mutex mutex_;
  std::map<int, Session> sessions_;
  std::map<std::string, Channel> channels_;
  int next_ = 0;
};

}  // namespace gmserver
