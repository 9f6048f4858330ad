// Answers are matched to their requests by "cid"; envelopes without one are events.
#include "nakama/Socket.h"

#include <utility>
#include <vector>

#include "nakama/NotificationRecord.h"

namespace nakama {
namespace {

using json = nlohmann::json;

net::Poster RunOnReceiveThread() {
  return [](std::function<void()> fn) { fn(); };
}

}  // namespace

struct Socket::Shared {
  std::mutex mutex;
  std::map<std::string, Reply> waiting;
  uint64_t nextCid = 1;
  std::atomic<bool> open{false};
  std::mutex notifyMutex;
  std::map<int, NotificationHandler> notify;
  int nextNotifyToken = 0;

  std::vector<NotificationHandler> NotificationHandlers() {
    std::lock_guard lock(notifyMutex);
    std::vector<NotificationHandler> out;
    for (const auto& [token, handler] : notify) out.push_back(handler);
    return out;
  }

  std::string Register(Reply reply) {
    std::lock_guard lock(mutex);
    std::string cid = std::to_string(nextCid++);
    waiting.emplace(cid, std::move(reply));
    return cid;
  }

  Reply Take(const std::string& cid) {
    std::lock_guard lock(mutex);
    auto it = waiting.find(cid);
    if (it == waiting.end()) return {};
    Reply reply = std::move(it->second);
    waiting.erase(it);
    return reply;
  }

  void FailAll(const std::string& why) {
    std::map<std::string, Reply> failed;
    {
      std::lock_guard lock(mutex);
      failed.swap(waiting);
    }
    for (auto& [cid, reply] : failed) {
      if (reply) reply(Result<json>::Failure(Error{0, 0, why}));
    }
  }
};

Socket::Socket(ClientOptions options) : options_(std::move(options)), shared_(std::make_shared<Shared>()) {}

Socket::~Socket() {
  ws_.reset();
  std::lock_guard lock(shared_->mutex);
  shared_->waiting.clear();
}

bool Socket::Connect(const Session& session, bool appearOnline, net::Timeout timeout, SocketHandlers handlers) {
  if (ws_ && ws_->State() != net::WebSocketState::Closed) return false;
  // One connection per WebSocket client: a reconnect makes a new one.
  ws_ = std::make_unique<net::WebSocketClient>(RunOnReceiveThread());
  const std::string scheme = options_.scheme == "https" ? "wss" : "ws";
  const std::string url = scheme + "://" + options_.host + ":" + std::to_string(options_.port) + "/ws";
  net::WebSocketConnectOptions connect;
  connect.query = {{"lang", "en"}, {"status", appearOnline ? "true" : "false"}, {"token", session.AuthToken()}};
  connect.timeout = timeout;

  std::shared_ptr<Shared> shared = shared_;
  auto events = std::make_shared<SocketHandlers>(std::move(handlers));
  net::WebSocketHandlers ws;
  ws.onOpen = [shared, events] {
    shared->open = true;
    if (events->connected) events->connected();
  };
  ws.onMessage = [shared, events](const std::string& text) {
    const json envelope = json::parse(text, nullptr, false);
    if (!envelope.is_object()) {
      if (events->error) events->error("the server sent an envelope that is not a JSON object");
      return;
    }
    const auto cid = envelope.find("cid");
    if (cid != envelope.end() && cid->is_string()) {
      if (Reply reply = shared->Take(cid->get<std::string>())) {
        const auto error = envelope.find("error");
        if (error != envelope.end() && error->is_object()) {
          Error e;
          e.code = error->value("code", 0);
          e.message = error->value("message", std::string());
          reply(Result<json>::Failure(std::move(e)));
        } else {
          reply(Result<json>::Success(envelope));
        }
        return;
      }
    }
    const auto notifications = envelope.find("notifications");
    if (notifications != envelope.end() && notifications->is_object()) {
      std::vector<Notification> list;
      try {
        list = ReadNotificationList(*notifications);
      } catch (const std::exception& e) {
        if (events->error) events->error(std::string("the server sent notifications that cannot be read: ") + e.what());
      }
      const std::vector<NotificationHandler> handlers = shared->NotificationHandlers();
      for (const Notification& n : list) {
        for (const NotificationHandler& handler : handlers) handler(n);
      }
    }
    if (events->received) events->received(envelope);
  };
  ws.onError = [events](const std::string& error) {
    if (events->error) events->error(error);
  };
  ws.onClose = [shared, events](const net::WebSocketClose& close) {
    shared->open = false;
    shared->FailAll("the socket closed");
    if (events->closed) events->closed(close);
  };
  return ws_->Connect(url, connect, std::move(ws));
}

bool Socket::Send(json envelope, Reply reply) {
  if (!ws_ || !shared_->open) return false;
  const std::string cid = shared_->Register(std::move(reply));
  envelope["cid"] = cid;
  if (ws_->SendText(envelope.dump())) return true;
  shared_->Take(cid);
  return false;
}

bool Socket::Rpc(const std::string& id, const std::string& payload, Client::Callback<RpcResult> done) {
  json envelope{{"rpc", {{"id", id}, {"payload", payload}}}};
  return Send(std::move(envelope), [done = std::move(done), id](const Result<json>& answer) {
    if (!done) return;
    if (!answer.Ok()) {
      done(Result<RpcResult>::Failure(answer.error));
      return;
    }
    const json& rpc = answer.value->contains("rpc") ? (*answer.value)["rpc"] : json::object();
    RpcResult result{id, rpc.is_object() ? rpc.value("payload", std::string()) : std::string()};
    done(Result<RpcResult>::Success(std::move(result)));
  });
}

void Socket::Close() {
  if (ws_) ws_->Close();
}

int Socket::AddNotificationHandler(NotificationHandler handler) {
  if (!handler) return 0;
  std::lock_guard lock(shared_->notifyMutex);
  const int token = ++shared_->nextNotifyToken;
  shared_->notify.emplace(token, std::move(handler));
  return token;
}

void Socket::RemoveNotificationHandler(int token) {
  std::lock_guard lock(shared_->notifyMutex);
  shared_->notify.erase(token);
}

bool Socket::IsConnected() const { return ws_ && shared_->open; }

bool Socket::IsConnecting() const { return ws_ && ws_->State() == net::WebSocketState::Connecting; }

}  // namespace nakama
