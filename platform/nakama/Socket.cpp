// Answers are matched to their requests by "cid"; envelopes without one are events.
#include "nakama/Socket.h"

#include <utility>
#include <vector>

#include "nakama/ChannelRecord.h"
#include "nakama/NotificationRecord.h"

namespace nakama {
namespace {

using json = nlohmann::json;

// Runs each posted function at once on the thread that posts it, with no queue between. Socket
// handlers and replies therefore run inside the WebSocket client's own callback and hold it up
// until they return.
net::Poster RunOnReceiveThread() {
  return [](std::function<void()> fn) { fn(); };
}

// Handlers by token; a copy of them is called outside the lock.
template <class Handler>
class HandlerSet {
 public:
  // Tokens start at 1, so 0 can stand for "nothing added", and removing 0 has no effect.
  int Add(Handler handler) {
    if (!handler) return 0;
    std::lock_guard lock(mutex_);
    const int token = ++next_;
    handlers_.emplace(token, std::move(handler));
    return token;
  }
  void Remove(int token) {
    std::lock_guard lock(mutex_);
    handlers_.erase(token);
  }
  template <class Event>
  void Call(const Event& event) {
    // Calling from a copy lets a handler add or remove handlers without locking the mutex twice. A
    // handler removed while a call is under way may still get that event. The map is ordered by
    // token, so handlers run in the order they were added.
    std::vector<Handler> copy;
    {
      std::lock_guard lock(mutex_);
      for (const auto& [token, handler] : handlers_) copy.push_back(handler);
    }
    for (const Handler& handler : copy) handler(event);
  }

 private:
  std::mutex mutex_;
  std::map<int, Handler> handlers_;
  int next_ = 0;
};

}  // namespace

// State used by both the socket's methods and the WebSocket callbacks, which hold it by shared
// pointer. `mutex` guards `waiting` and `nextCid`, `channelMutex` guards `channels`, and
// `notifyMutex` guards `notify` and its token counter; `open` is atomic and read without a lock.
struct Socket::Shared {
  HandlerSet<ChannelMessageHandler> channelMessages;
  HandlerSet<ChannelPresenceHandler> channelPresences;
  mutable std::mutex channelMutex;
  std::map<std::string, Channel> channels;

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

  // The counter is never reset, so an id is not reused after a reconnect. The first request gets
  // "1", the next "2".
  std::string Register(Reply reply) {
    std::lock_guard lock(mutex);
    std::string cid = std::to_string(nextCid++);
    waiting.emplace(cid, std::move(reply));
    return cid;
  }

  // Removes the reply as it hands it over, so a second answer with the same id finds nothing. An
  // unknown id gives an empty Reply, which tests false.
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
      // Swapping the map out first means the replies run without the mutex held, so a reply may
      // use the socket again, and each one is failed once.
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
  // Replies still waiting at this point are dropped without being called.
  shared_->waiting.clear();
}

bool Socket::Connect(const Session& session, bool appearOnline, net::Timeout timeout, SocketHandlers handlers) {
  // Only a missing or closed connection may be replaced. In any other state the call returns false
  // and the handlers passed in are not used.
  if (ws_ && ws_->State() != net::WebSocketState::Closed) return false;
  // One connection per WebSocket client: a reconnect makes a new one.
  ws_ = std::make_unique<net::WebSocketClient>(RunOnReceiveThread());
  const std::string scheme = options_.scheme == "https" ? "wss" : "ws";
  const std::string url = scheme + "://" + options_.host + ":" + std::to_string(options_.port) + "/ws";
  net::WebSocketConnectOptions connect;
  connect.query = {{"lang", "en"}, {"status", appearOnline ? "true" : "false"}, {"token", session.AuthToken()}};
  connect.timeout = timeout;

  std::shared_ptr<Shared> shared = shared_;
  // The four callbacks below share this one set of handlers, which lives as long as any of them
  // does.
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
      // A matched answer ends here: it reaches neither the event handlers nor `received`. An id
      // with no waiting reply falls through and is treated as an event.
      if (Reply reply = shared->Take(cid->get<std::string>())) {
        const auto error = envelope.find("error");
        if (error != envelope.end() && error->is_object()) {
          Error e;
          // A missing code becomes 0 and a missing message becomes empty.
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
        // When one record cannot be read, the assignment never happens and the list stays empty,
        // so none of this envelope's notifications are delivered. The rest of the envelope is
        // still handled.
        list = ReadNotificationList(*notifications);
      } catch (const std::exception& e) {
        if (events->error) events->error(std::string("the server sent notifications that cannot be read: ") + e.what());
      }
      const std::vector<NotificationHandler> handlers = shared->NotificationHandlers();
      for (const Notification& n : list) {
        for (const NotificationHandler& handler : handlers) handler(n);
      }
    }
    try {
      if (const auto m = envelope.find("channel_message"); m != envelope.end() && m->is_object()) {
        shared->channelMessages.Call(ReadChannelMessage(*m));
      }
      if (const auto p = envelope.find("channel_presence_event"); p != envelope.end() && p->is_object()) {
        const ChannelPresenceEvent event = ReadChannelPresenceEvent(*p);
        {
          // The lock ends before the handlers run, so a handler can call JoinedChannel and already
          // see the updated presences. Events for channels not in the map still reach the
          // handlers.
          std::lock_guard lock(shared->channelMutex);
          if (auto it = shared->channels.find(event.channel_id); it != shared->channels.end()) {
            ApplyPresenceEvent(it->second, event);
          }
        }
        shared->channelPresences.Call(event);
      }
    } catch (const std::exception& e) {
      if (events->error) events->error(std::string("the server sent a chat event that cannot be read: ") + e.what());
    }
    // Comes last, after the specific handlers, and also passes on envelopes of kinds not handled
    // above.
    if (events->received) events->received(envelope);
  };
  ws.onError = [events](const std::string& error) {
    if (events->error) events->error(error);
  };
  ws.onClose = [shared, events](const net::WebSocketClose& close) {
    // Cleared before the waiting replies are failed, so a reply that tries to send again gets
    // false instead of registering on a closed connection. Joined channels are forgotten too and
    // must be joined again after a reconnect, while the added handlers stay.
    shared->open = false;
    {
      std::lock_guard lock(shared->channelMutex);
      shared->channels.clear();
    }
    shared->FailAll("the socket closed");
    if (events->closed) events->closed(close);
  };
  return ws_->Connect(url, connect, std::move(ws));
}

bool Socket::Send(json envelope, Reply reply) {
  if (!ws_ || !shared_->open) return false;
  // Registered before sending, because the answer may arrive on another thread before SendText
  // returns. If sending fails, the entry is taken out again so it does not wait for an answer that
  // cannot come.
  const std::string cid = shared_->Register(std::move(reply));
  envelope["cid"] = cid;
  if (ws_->SendText(envelope.dump())) return true;
  shared_->Take(cid);
  return false;
}

// The result carries the id that was asked for, not one read from the answer. An answer without an
// "rpc" object or payload succeeds with an empty payload.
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

bool Socket::JoinChat(const std::string& target, ChannelType type, bool persistence, bool hidden,
                      Client::Callback<Channel> done) {
  json envelope{{"channel_join",
                 {{"target", target}, {"type", static_cast<int>(type)}, {"persistence", persistence}, {"hidden", hidden}}}};
  // The reply is stored inside Shared, so a strong pointer here would make Shared own itself for
  // as long as the join is waiting.
  std::weak_ptr<Shared> weak = shared_;
  return Send(std::move(envelope), [done = std::move(done), weak](const Result<json>& answer) {
    if (!answer.Ok()) {
      if (done) done(Result<Channel>::Failure(answer.error));
      return;
    }
    const auto it = answer.value->find("channel");
    if (it == answer.value->end() || !it->is_object()) {
      if (done) done(Result<Channel>::Failure(Error{0, 0, "the server answered a join without a channel"}));
      return;
    }
    Channel channel;
    try {
      channel = ReadChannel(*it);
    } catch (const std::exception& e) {
      if (done) done(Result<Channel>::Failure(Error{0, 0, e.what()}));
      return;
    }
    if (std::shared_ptr<Shared> shared = weak.lock()) {
      std::lock_guard lock(shared->channelMutex);
      // Stored before `done` runs, so the callback can already look the channel up with
      // JoinedChannel. Joining the same channel again replaces the stored copy.
      shared->channels[channel.id] = channel;
    }
    if (done) done(Result<Channel>::Success(std::move(channel)));
  });
}

// The channel is forgotten at once, before the request goes out, and stays forgotten even if
// sending fails or the server answers with an error.
bool Socket::LeaveChat(const std::string& channelId, Client::Callback<Done> done) {
  {
    std::lock_guard lock(shared_->channelMutex);
    shared_->channels.erase(channelId);
  }
  json envelope{{"channel_leave", {{"channel_id", channelId}}}};
  return Send(std::move(envelope), [done = std::move(done)](const Result<json>& answer) {
    if (!done) return;
    done(answer.Ok() ? Result<Done>::Success(Done{}) : Result<Done>::Failure(answer.error));
  });
}

// True means only that the message was handed to the connection; the acknowledgement or the
// server's error comes later through `done`.
bool Socket::WriteChatMessage(const std::string& channelId, const std::string& content,
                              Client::Callback<ChannelMessageAck> done) {
  json envelope{{"channel_message_send", {{"channel_id", channelId}, {"content", content}}}};
  return Send(std::move(envelope), [done = std::move(done)](const Result<json>& answer) {
    if (!done) return;
    if (!answer.Ok()) {
      done(Result<ChannelMessageAck>::Failure(answer.error));
      return;
    }
    const auto it = answer.value->find("channel_message_ack");
    if (it == answer.value->end() || !it->is_object()) {
      done(Result<ChannelMessageAck>::Failure(Error{0, 0, "the server answered a message without its acknowledgement"}));
      return;
    }
    done(Result<ChannelMessageAck>::Success(ReadChannelMessageAck(*it)));
  });
}

// Returns a copy taken under the lock, so later presence events do not change what the caller
// holds.
std::optional<Channel> Socket::JoinedChannel(const std::string& channelId) const {
  std::lock_guard lock(shared_->channelMutex);
  const auto it = shared_->channels.find(channelId);
  if (it == shared_->channels.end()) return std::nullopt;
  return it->second;
}

int Socket::AddChannelMessageHandler(ChannelMessageHandler handler) { return shared_->channelMessages.Add(std::move(handler)); }
void Socket::RemoveChannelMessageHandler(int token) { shared_->channelMessages.Remove(token); }
int Socket::AddChannelPresenceHandler(ChannelPresenceHandler handler) {
  return shared_->channelPresences.Add(std::move(handler));
}
void Socket::RemoveChannelPresenceHandler(int token) { shared_->channelPresences.Remove(token); }

// `open` turns true only in onOpen, so this stays false while the connection is still being made.
bool Socket::IsConnected() const { return ws_ && shared_->open; }

bool Socket::IsConnecting() const { return ws_ && ws_->State() == net::WebSocketState::Connecting; }

}  // namespace nakama
