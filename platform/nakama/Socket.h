// The game server's realtime socket: JSON envelopes over a WebSocket opened with the session
// token. Every event and every answer is delivered on the socket's own receive thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "nakama/ApiTypes.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "net/WebSocketClient.h"

namespace nakama {

struct SocketHandlers {
  std::function<void()> connected;
  // Exactly once per connection that was started, after any error.
  std::function<void(const net::WebSocketClose& close)> closed;
  std::function<void(const std::string& error)> error;
  // Every envelope the server sends unasked: notifications, channel messages, presence events.
  std::function<void(const nlohmann::json& envelope)> received;
};

class Socket {
 public:
  using Reply = std::function<void(const Result<nlohmann::json>&)>;
  using NotificationHandler = std::function<void(const Notification& notification)>;
  using ChannelMessageHandler = std::function<void(const ChannelMessage& message)>;
  using ChannelPresenceHandler = std::function<void(const ChannelPresenceEvent& event)>;

  explicit Socket(ClientOptions options);
  // Drops the connection without a close handshake; replies still waiting are dropped.
  ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // "ws(s)://host:port/ws?lang=en&status=..&token=.."; false when a connection is already up or
  // being made. `appearOnline` is the status flag other players see.
  bool Connect(const Session& session, bool appearOnline, net::Timeout timeout, SocketHandlers handlers);
  // Sends one envelope (e.g. {"rpc": {...}}) under a fresh "cid"; the answer envelope, or the
  // server's error envelope as an error, goes to `reply`. False when not connected.
  bool Send(nlohmann::json envelope, Reply reply);
  // A server function over the socket.
  bool Rpc(const std::string& id, const std::string& payload, Client::Callback<RpcResult> done);
  // Starts the close handshake; `closed` follows.
  void Close();
  bool IsConnected() const;
  // Each notification the server sends on this socket, on the receive thread, to every handler
  // subscribed at that moment (over reconnects too). Any thread may add or remove; the token is
  // never 0. A handler removed while it runs may still finish that one call.
  int AddNotificationHandler(NotificationHandler handler);
  void RemoveNotificationHandler(int token);
  // A connect was started and has neither opened nor ended yet.
  bool IsConnecting() const;

  // Chat. A join answers with the channel (its presences and this session's own); the socket
  // then keeps that channel's presence list by its presence events until it is left or the
  // socket closes. `done` runs on the receive thread; false when not connected.
  bool JoinChat(const std::string& target, ChannelType type, bool persistence, bool hidden,
                Client::Callback<Channel> done);
  bool LeaveChat(const std::string& channelId, Client::Callback<Done> done);
  // `content` must be a JSON object's text.
  bool WriteChatMessage(const std::string& channelId, const std::string& content,
                        Client::Callback<ChannelMessageAck> done);
  // The joined channel as it stands now (presences kept up to date); none when not joined.
  std::optional<Channel> JoinedChannel(const std::string& channelId) const;
  // Every channel message and presence event of every joined channel, on the receive thread,
  // like the notification handlers. Tokens are never 0.
  int AddChannelMessageHandler(ChannelMessageHandler handler);
  void RemoveChannelMessageHandler(int token);
  int AddChannelPresenceHandler(ChannelPresenceHandler handler);
  void RemoveChannelPresenceHandler(int token);

 private:
  struct Shared;

  ClientOptions options_;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<net::WebSocketClient> ws_;
};

}  // namespace nakama
