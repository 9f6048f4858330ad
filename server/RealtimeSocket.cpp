// The realtime socket: a "/ws" upgrade checked and accepted, then one JSON envelope in, its answer
// out, until the client goes.
#include "RealtimeSocket.h"

#include <sys/socket.h>

#include <algorithm>
#include <iostream>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "Database.h"
#include "JsonLimits.h"
#include "LuaRuntime.h"
#include "SessionToken.h"

namespace gmserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using nlohmann::json;

RealtimeSocket::RealtimeSocket(ServerContext& context)
    : settings(context.settings), runtime(context.runtime), faults(context.faults), context_(context) {}

void RealtimeSocket::Delay(const std::string& route) { context_.Delay(route); }

void RealtimeSocket::Serve(tcp::socket sock, Request req, ConnectionDeadlines::Watch& watch) {
  beast::error_code ec;
  const Target t = ParseTarget(std::string_view(req.target().data(), req.target().size()));
  std::optional<TokenClaims> who;
  std::optional<ApiError> refusal;
  if (t.path != "/ws") {
    refusal.emplace(GrpcCode::NotFound, "Not Found");
  } else if (Query(t, {"format"}).value_or("json") != "json") {
    refusal.emplace(GrpcCode::InvalidArgument, "Invalid format, only json is served here");
  } else {
    who = SessionToken::Verify(Query(t, {"token"}).value_or(""), settings.sessionKey, Database::Now());
    if (!who) refusal.emplace(GrpcCode::Unauthenticated, "Auth token invalid");
  }
  if (refusal) {
    Response res = JsonResponse(req, static_cast<http::status>(HttpStatusOf(refusal->code())),
                                ErrorBody(refusal->code(), refusal->what()));
    res.keep_alive(false);
    res.prepare_payload();
    http::write(sock, res, ec);
    return;
  }
  Delay("socket");
  try {
    Socket(std::move(sock), std::move(req), *who, watch);
  } catch (const std::exception&) {
    // A socket that fails mid-way just ends.
  }
  return;
}

void RealtimeSocket::CloseAll() {
  std::lock_guard lock(socketsMutex_);
  for (int fd : liveSockets_) ::shutdown(fd, SHUT_RDWR);
}

json RealtimeSocket::SocketReply(const json& envelope) {
  json reply = json::object();
  if (envelope.contains("cid")) reply["cid"] = envelope["cid"];
  if (envelope.contains("ping")) {
    reply["pong"] = json::object();
  } else if (envelope.contains("rpc") && envelope["rpc"].is_object()) {
    reply["rpc"] = json::object();
  } else {
    reply["error"] = {{"code", 2}, {"message", "Unrecognized message."}};
  }
  return reply;
}

void RealtimeSocket::Socket(tcp::socket sock, Request req, const TokenClaims& who,
                            ConnectionDeadlines::Watch& watch) {
  websocket::stream<tcp::socket> ws(std::move(sock));
  ws.accept(req);
  const int fd = ws.next_layer().native_handle();
  {
    std::lock_guard lock(socketsMutex_);
    liveSockets_.insert(fd);
  }
  struct Forget {
    RealtimeSocket& owner;
    int fd;
    ~Forget() {
      std::lock_guard lock(owner.socketsMutex_);
      owner.liveSockets_.erase(fd);
    }
  } forget{*this, fd};
  if (faults && faults->Get().closeSocketOnConnect) {
    ws.close(websocket::close_code::going_away);
    return;
  }
  beast::flat_buffer buffer;
  ws.read_message_max(settings.maxRequestBytes);
  for (;;) {
    beast::error_code ec;
    buffer.clear();
    // Silent past the idle time, or a message trickling in for as long, and the socket is cut.
    watch.Within(std::chrono::milliseconds(settings.socketIdleTimeoutMs));
    ws.read(buffer, ec);
    watch.Clear();
    if (ec) return;
    json reply;
    const json envelope = ParseJson(beast::buffers_to_string(buffer.data())).value_or(json());
    if (!envelope.is_object()) {
      reply = {{"error", {{"code", 1}, {"message", "Could not unmarshal the message."}}}};
    } else if (envelope.contains("rpc") && envelope["rpc"].is_object()) {
      reply = SocketReply(envelope);
      const json& call = envelope["rpc"];
      std::string id = call.contains("id") && call["id"].is_string() ? call["id"].get<std::string>() : "";
      std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
      try {
        if (!runtime.HasRpc(id)) throw ApiError(GrpcCode::NotFound, "RPC function not found");
        RpcContext ctx{who.userId, who.username, who.vars, {}};
        Delay("rpc:" + id);
        auto override = faults ? faults->RpcOverride(id) : std::nullopt;
        const std::string payload = call.contains("payload") && call["payload"].is_string() ? call["payload"].get<std::string>() : "";
        reply["rpc"] = {{"id", id}, {"payload", override ? *override : runtime.CallRpc(id, ctx, payload)}};
      } catch (const ApiError& e) {
        reply.erase("rpc");
        reply["error"] = {{"code", static_cast<int>(e.code())}, {"message", e.what()}};
      } catch (const std::exception& e) {
        std::cerr << "gildmere-server: socket rpc " << id << " failed: " << e.what() << "\n";
        reply.erase("rpc");
        reply["error"] = {{"code", static_cast<int>(GrpcCode::Internal)}, {"message", "Internal Server Error"}};
      }
    } else {
      reply = SocketReply(envelope);
    }
    ws.text(true);
    watch.Within(std::chrono::milliseconds(settings.readTimeoutMs));
    ws.write(asio::buffer(reply.dump()), ec);
    watch.Clear();
    if (ec) return;
  }
}

}  // namespace gmserver
