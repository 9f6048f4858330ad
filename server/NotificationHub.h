// Notifications as the game server sends them: a persistent one is kept for its user until the
// user deletes it, and every one goes at once to each realtime socket its user has open.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Database.h"

namespace gmserver {

class NotificationHub {
 public:
  // Hands one envelope's text to a socket; called on the sender's thread, so it must only queue.
  using Deliver = std::function<void(const std::string& envelope)>;
  using Outgoing = std::pair<std::string, Notification>;  // the user and what is sent

  explicit NotificationHub(Database& db) : db_(db) {}

  // Gives each notification an id and its time, keeps the persistent ones (all or none: a
  // missing user refuses the lot with ApiError), then delivers every one to its user's sockets.
  void Send(std::vector<Outgoing> notifications);

  // A socket of the user, from its start until Detach.
  int Attach(const std::string& userId, Deliver deliver);
  void Detach(int token);

  // The record as the API and the socket write it.
  static nlohmann::json ToJson(const Notification& n);

 private:
  Database& db_;
  std::mutex mutex_;
  std::map<int, std::pair<std::string, Deliver>> sockets_;
  int next_ = 0;
};

}  // namespace gmserver
