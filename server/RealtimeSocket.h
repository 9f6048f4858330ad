// The realtime socket of the API ("/ws", JSON envelopes): function calls and pings answered, and
// the user's notifications pushed as they are sent.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "ChatHub.h"
#include "ConnectionDeadlines.h"
#include "HttpApi.h"
#include "ServerContext.h"

namespace gmserver {

struct TokenClaims;

class RealtimeSocket {
 public:
  using tcp = boost::asio::ip::tcp;

  explicit RealtimeSocket(ServerContext& context);

  // Answers an upgrade request: refused with the gateway's error, or served until it closes.
  void Serve(tcp::socket sock, Request req, ConnectionDeadlines::Watch& watch);
  // Test fault action: every open socket is cut.
  void CloseAll();

 private:
  void Delay(const std::string& route);
  nlohmann::json SocketReply(const nlohmann::json& envelope);
  // The answer to one message the client sent; none when a hook dropped it. `chat` is the
  // socket's session in the chat hub.
  std::optional<nlohmann::json> Answer(const std::string& message, const TokenClaims& who, int chat);
  nlohmann::json ChatAnswer(const nlohmann::json& envelope, const TokenClaims& who, int chat);
  void Socket(tcp::socket sock, Request req, const TokenClaims& who, ConnectionDeadlines::Watch& watch);

  const ServerSettings& settings;
  LuaRuntime& runtime;
  Faults* faults;
  ServerContext& context_;
  ChatHub chat_;
  std::mutex socketsMutex_;
  std::set<int> liveSockets_;
};

}  // namespace gmserver
