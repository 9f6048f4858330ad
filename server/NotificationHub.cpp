/*
 * Turns a batch of notifications into one JSON envelope for each user, stores the persistent ones
 * first, then hands the text to the sockets that user has attached. Send, Attach and Detach can
 * run on different threads, so they share one mutex over the socket map.
 */
#include "NotificationHub.h"

#include "HttpApi.h"

namespace gmserver {

using nlohmann::json;

json NotificationHub::ToJson(const Notification& n) {
  json out = {{"id", n.id},
              {"subject", n.subject},
              {"content", n.content},
              {"code", n.code},
              {"create_time", IsoTime(n.createTime)},
              {"persistent", n.persistent}};
  if (!n.senderId.empty()) out["sender_id"] = n.senderId;
  return out;
}

void NotificationHub::Send(std::vector<Outgoing> notifications) {
  const int64_t now = Database::Now();
  std::vector<Outgoing> kept;
  for (auto& [userId, n] : notifications) {
    if (n.id.empty()) n.id = Database::NewUuid();
    n.createTime = now;
    if (n.persistent) kept.emplace_back(userId, n);
  }
  // Saving comes before delivery: a throw here ends Send before a socket gets anything of the
  // batch.
  if (!kept.empty()) db_.SaveNotifications(kept);
  // One envelope a user, its notifications in the order given.
  std::map<std::string, json> byUser;
  for (const auto& [userId, n] : notifications) {
    json& list = byUser[userId];
    if (list.is_null()) list = json::array();
    list.push_back(ToJson(n));
  }
  std::vector<std::pair<Deliver, std::string>> out;
  {
    // Callbacks are copied under the lock and called after it, so a slow one does not hold up
    // Attach or Detach. A callback may therefore still run just after its Detach.
    std::lock_guard lock(mutex_);
    for (const auto& [token, socket] : sockets_) {
      const auto it = byUser.find(socket.first);
      if (it == byUser.end()) continue;
      out.emplace_back(socket.second, json{{"notifications", {{"notifications", it->second}}}}.dump());
    }
  }
  for (const auto& [deliver, envelope] : out) deliver(envelope);
}

int NotificationHub::Attach(const std::string& userId, Deliver deliver) {
  std::lock_guard lock(mutex_);
  // Tokens start at 1, which leaves 0 to mean "not attached".
  const int token = ++next_;
  sockets_.emplace(token, std::make_pair(userId, std::move(deliver)));
  return token;
}

void NotificationHub::Detach(int token) {
  std::lock_guard lock(mutex_);
  sockets_.erase(token);
}

}  // namespace gmserver
