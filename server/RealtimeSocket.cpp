// The realtime socket: a "/ws" upgrade checked and accepted, then each JSON envelope in answered,
// and the user's notifications pushed between, until the client goes.
#include "RealtimeSocket.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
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
using tcp = boost::asio::ip::tcp;

// The references point into the context, which must outlive this object and its open sockets.
RealtimeSocket::RealtimeSocket(ServerContext& context)
    : settings(context.settings), runtime(context.runtime), faults(context.faults), context_(context), chat_(context.db) {}

void RealtimeSocket::Delay(const std::string& route) { context_.Delay(route); }

// Checks the path, then the format, then the token; the first that fails decides the error. A
// refusal goes out as a plain HTTP answer because the upgrade has not been accepted yet. Otherwise
// the call lasts as long as the socket does.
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
    // The socket belongs to this call and closes when it returns, so the answer tells the client
    // not to reuse the connection.
    res.keep_alive(false);
    res.prepare_payload();
    http::write(sock, res, ec);
    return;
  }
  Delay("socket");
  try {
    // The claims are set here: the one branch that leaves the refusal empty is the one where
    // Verify returned them.
    Socket(std::move(sock), std::move(req), *who, watch);
  } catch (const std::exception&) {
    // A socket that fails mid-way just ends.
  }
  return;
}

// Shuts the descriptors down without closing them; each stays with its own connection thread.
// There the pending read fails, LiveSocket closes, and Forget takes the entry out of the set.
void RealtimeSocket::CloseAll() {
  std::lock_guard lock(socketsMutex_);
  for (int fd : liveSockets_) ::shutdown(fd, SHUT_RDWR);
}

// Builds the answers that need neither chat nor the runtime, with the client's "cid" echoed so it
// can match answer to request: {"cid":"4","ping":{}} gives {"cid":"4","pong":{}}. For a call the
// empty "rpc" object is a placeholder, which Answer fills in or takes out on failure.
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

namespace {

// Answer looks for these keys before it looks at "rpc" or "ping", so an envelope that holds one of
// them goes to ChatAnswer whatever else it carries.
constexpr const char* kChatMessages[] = {"channel_join", "channel_leave", "channel_message_send"};
// The realtime API's code for a hook that failed.
constexpr int kRuntimeFunctionException = 7;

}  // namespace

// Handles one chat request: a send passes the module hook first, then the first key found of join,
// leave and send is carried out. A null result means the hook dropped the message, and Answer then
// sends nothing. A leave that works is answered with the "cid" alone, or an empty object without
// one.
json RealtimeSocket::ChatAnswer(const json& in, const TokenClaims& who, int chat) {
  json reply = json::object();
  if (in.contains("cid")) reply["cid"] = in["cid"];
  // A copy, since the hook may replace the envelope. The "cid" was already taken from the client's
  // own message, so the hook can't change which request the answer belongs to.
  json envelope = in;
  try {
    if (envelope.contains("channel_message_send") && runtime.HasBefore("rt:channelmessagesend")) {
      RpcContext ctx{who.userId, who.username, who.vars, {}};
      std::optional<json> kept;
      // This inner try gives a hook's error the fixed code 7. Errors from the chat hub go to the
      // outer catch and keep their own code.
      try {
        kept = runtime.CallBefore("rt:channelmessagesend", ctx, envelope);
      } catch (const ApiError& e) {
        reply["error"] = {{"code", kRuntimeFunctionException}, {"message", e.what()}};
        return reply;
      }
      // No result, a result that is no object and one without the send key all count as a drop.
      if (!kept || !kept->is_object() || !kept->contains("channel_message_send")) return json();
      envelope = *kept;
    }
    if (const auto join = envelope.find("channel_join"); join != envelope.end()) {
      Delay("channel_join");
      reply["channel"] = chat_.Join(chat, *join);
    } else if (const auto leave = envelope.find("channel_leave"); leave != envelope.end()) {
      const std::string id = leave->is_object() ? leave->value("channel_id", std::string()) : std::string();
      chat_.Leave(chat, id);
    } else if (const auto send = envelope.find("channel_message_send"); send != envelope.end()) {
      if (!send->is_object()) throw ApiError(GrpcCode::InvalidArgument, "Invalid message.");
      const auto content = send->find("content");
      reply["channel_message_ack"] =
          chat_.Send(chat, send->value("channel_id", std::string()),
                     content != send->end() && content->is_string() ? content->get<std::string>() : std::string());
    }
  } catch (const ApiError& e) {
    // A failed request answers with the error and no result beside it.
    reply.erase("channel");
    reply.erase("channel_message_ack");
    reply["error"] = {{"code", static_cast<int>(e.code())}, {"message", e.what()}};
  }
  return reply;
}

// Routes one client message: chat keys first, then an "rpc" object, and the rest to SocketReply.
// Text that doesn't parse becomes a null value, so it takes the same path as valid JSON that is no
// object: error code 1, without a "cid".
std::optional<json> RealtimeSocket::Answer(const std::string& message, const TokenClaims& who, int chat) {
  json reply;
  const json envelope = ParseJson(message).value_or(json());
  if (!envelope.is_object()) {
    return json{{"error", {{"code", 1}, {"message", "Could not unmarshal the message."}}}};
  }
  for (const char* name : kChatMessages) {
    if (envelope.contains(name)) {
      json answer = ChatAnswer(envelope, who, chat);
      if (answer.is_null()) return std::nullopt;
      return answer;
    }
  }
  if (!envelope.contains("rpc") || !envelope["rpc"].is_object()) return SocketReply(envelope);
  reply = SocketReply(envelope);
  const json& call = envelope["rpc"];
  std::string id = call.contains("id") && call["id"].is_string() ? call["id"].get<std::string>() : "";
  // The lower-cased id is used for the lookup, the delay, the override and the call, and is what
  // the reply carries: "GetShop" comes back as "getshop". The unsigned char parameter matters, as
  // tolower is undefined for negative values.
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
  try {
    if (!runtime.HasRpc(id)) throw ApiError(GrpcCode::NotFound, "RPC function not found");
    RpcContext ctx{who.userId, who.username, who.vars, {}};
    Delay("rpc:" + id);
    // An override is sent in place of the function's result and CallRpc is not run. The lookup
    // above still comes first, so an override for an unregistered id ends as NotFound.
    auto override = faults ? faults->RpcOverride(id) : std::nullopt;
    const std::string payload = call.contains("payload") && call["payload"].is_string() ? call["payload"].get<std::string>() : "";
    reply["rpc"] = {{"id", id}, {"payload", override ? *override : runtime.CallRpc(id, ctx, payload)}};
  } catch (const ApiError& e) {
    // Takes out the placeholder SocketReply put in, so the client sees an error and no empty
    // result.
    reply.erase("rpc");
    reply["error"] = {{"code", static_cast<int>(e.code())}, {"message", e.what()}};
  } catch (const std::exception& e) {
    // The detail of an unexpected failure goes to the log; the client gets a general message.
    std::cerr << "gildmere-server: socket rpc " << id << " failed: " << e.what() << "\n";
    reply.erase("rpc");
    reply["error"] = {{"code", static_cast<int>(GrpcCode::Internal)}, {"message", "Internal Server Error"}};
  }
  return reply;
}

namespace {

// Answers and pushed notifications waiting for a client that does not read: past this many the
// socket is cut.
constexpr size_t kMaxOutbox = 256;

// One open socket. Its reads and writes run on an io_context of its own, which the connection's
// thread runs; what other threads send it (notifications) is posted there. One read and one
// write are under way at a time; the connection's deadline watch covers both: the idle time
// while a read waits, the read time while a write is taken.
class LiveSocket : public std::enable_shared_from_this<LiveSocket> {
 public:
  // The answer to queue; none sends nothing.
  using Handle = std::function<std::optional<std::string>(const std::string& message)>;

  LiveSocket(tcp::socket sock, const ServerSettings& settings, ConnectionDeadlines::Watch& watch, Handle handle)
      : ws_(Adopt(ioc_, std::move(sock))), settings_(settings), watch_(watch), handle_(std::move(handle)) {}

  websocket::stream<tcp::socket>& ws() { return ws_; }
  asio::io_context& ioc() { return ioc_; }

  // Runs once, after the handshake and before the context runs. A message above the size limit
  // makes the read fail, which closes the socket. The first read also gives run() the work that
  // keeps it from returning at once.
  void Start() {
    ws_.text(true);
    ws_.read_message_max(settings_.maxRequestBytes);
    ReadNext();
  }

  // From any thread.
  void Post(std::string text) {
    // Moves the text onto the thread that runs the context, so the outbox and the flags need no
    // lock. The pointer is weak because this object owns the context that stores the handler: a
    // strong one left there unrun would keep the object alive through itself.
    asio::post(ioc_, [weak = weak_from_this(), text = std::move(text)]() mutable {
      if (auto self = weak.lock()) self->Queue(std::move(text));
    });
  }

 private:
  using Clock = std::chrono::steady_clock;

  // Rebinds the descriptor from the context that accepted it to this socket's own. release() gives
  // it up without closing it, and the protocol has to be read before that, while the old socket
  // still has its descriptor.
  static tcp::socket Adopt(asio::io_context& ioc, tcp::socket sock) {
    const auto protocol = sock.local_endpoint().protocol();
    return tcp::socket(ioc, protocol, sock.release());
  }

  // The next read starts after the handler has returned and its answer is queued, so answers leave
  // in the order of the requests and buffer_ serves one read at a time. The captured shared
  // pointer keeps the object alive while the read is pending.
  void ReadNext() {
    if (closed_) return;
    readBy_ = Clock::now() + std::chrono::milliseconds(settings_.socketIdleTimeoutMs);
    Rearm();
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) {
      // Lifted before the handler runs, so the time a slow function takes is not counted as the
      // client's idle time.
      self->readBy_.reset();
      self->Rearm();
      if (ec) {
        self->Close();
        return;
      }
      std::string message = beast::buffers_to_string(self->buffer_.data());
      self->buffer_.consume(self->buffer_.size());
      if (std::optional<std::string> answer = self->handle_(message)) self->Queue(std::move(*answer));
      self->ReadNext();
    });
  }

  // The text being written stays at the front until its write ends, so it counts towards the
  // limit: with 256 in the outbox, the next one closes the socket instead of being queued.
  void Queue(std::string text) {
    if (closed_) return;
    if (outbox_.size() >= kMaxOutbox) {
      Close();
      return;
    }
    outbox_.push_back(std::move(text));
    WriteNext();
  }

  // Beast allows one write at a time, so writing_ turns away a second start; texts queued
  // meanwhile are picked up when the current write completes.
  void WriteNext() {
    if (closed_ || writing_ || outbox_.empty()) return;
    writing_ = true;
    writeBy_ = Clock::now() + std::chrono::milliseconds(settings_.readTimeoutMs);
    Rearm();
    ws_.async_write(asio::buffer(outbox_.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
      self->writing_ = false;
      self->writeBy_.reset();
      self->Rearm();
      if (ec) {
        self->Close();
        return;
      }
      self->outbox_.pop_front();
      self->WriteNext();
    });
  }

  // The watch holds the earlier of the two deadlines.
  void Rearm() {
    // With a read due in 300 s and a write due in 10 s, the watch is set to 10 s. When the write
    // completes, its deadline is reset and the next call restores what is left of the 300 s.
    std::optional<Clock::time_point> by = readBy_;
    if (writeBy_ && (!by || *writeBy_ < *by)) by = writeBy_;
    if (!by) {
      watch_.Clear();
      return;
    }
    // A deadline that has already passed becomes zero, not a negative wait.
    watch_.Within(std::chrono::duration_cast<std::chrono::milliseconds>(std::max(*by - Clock::now(), Clock::duration::zero())));
  }

  // Ends both directions: the outstanding operations complete with errors and the context runs out.
  void Close() {
    // A failed read, a failed write and a full outbox can each lead here, so later calls do
    // nothing. With the flag set, ReadNext and WriteNext start no new work, which is what lets
    // run() return.
    if (closed_) return;
    closed_ = true;
    outbox_.clear();
    beast::error_code ec;
    ws_.next_layer().shutdown(tcp::socket::shutdown_both, ec);
    ws_.next_layer().close(ec);
  }

  // Has to stay declared before ws_: the constructor builds the stream on this context, and
  // members are destroyed in reverse order, so the stream goes first.
  asio::io_context ioc_;
  websocket::stream<tcp::socket> ws_;
  const ServerSettings& settings_;
  ConnectionDeadlines::Watch& watch_;
  Handle handle_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  bool writing_ = false;
  bool closed_ = false;
  std::optional<Clock::time_point> readBy_;
  std::optional<Clock::time_point> writeBy_;
};

}  // namespace

// Serves one connection on the calling thread and returns when it is over: handshake, entry in the
// set CloseAll uses, both hubs, then the run loop.
void RealtimeSocket::Socket(tcp::socket sock, Request req, const TokenClaims& who,
                            ConnectionDeadlines::Watch& watch) {
  // The hub knows the socket before it is served; its deliveries wait for the socket to start.
  auto chatToken = std::make_shared<int>(0);
  // The handler is built before the chat session exists, so it reads the session's number through
  // a shared int. That is filled in before Start, and so before the first message can arrive.
  auto live = std::make_shared<LiveSocket>(std::move(sock), settings, watch,
                                           [this, who, chatToken](const std::string& message) -> std::optional<std::string> {
                                             std::optional<json> answer = Answer(message, who, *chatToken);
                                             if (!answer) return std::nullopt;
                                             return answer->dump();
                                           });
  live->ws().accept(req);
  const int fd = live->ws().next_layer().native_handle();
  {
    std::lock_guard lock(socketsMutex_);
    liveSockets_.insert(fd);
  }
  // Undoes the registrations on each way out, exceptions included. A token still at 0 belongs to a
  // step that was not reached and is skipped.
  struct Forget {
    RealtimeSocket& owner;
    int fd;
    int token = 0;
    int chat = 0;
    ~Forget() {
      if (token) owner.runtime.notifications().Detach(token);
      if (chat) owner.chat_.Detach(chat);
      std::lock_guard lock(owner.socketsMutex_);
      owner.liveSockets_.erase(fd);
    }
  } forget{*this, fd};
  // This fault lets the handshake succeed and then closes, before the socket has joined either
  // hub.
  if (faults && faults->Get().closeSocketOnConnect) {
    live->ws().close(websocket::close_code::going_away);
    return;
  }
  // NotificationHub::Send may call its copy of this callback after Detach; the weak pointer then
  // finds no socket and the envelope is dropped.
  forget.token = runtime.notifications().Attach(who.userId, [weak = std::weak_ptr<LiveSocket>(live)](const std::string& envelope) {
    if (auto socket = weak.lock()) socket->Post(envelope);
  });
  forget.chat = chat_.Attach(who.userId, who.username, Database::NewUuid(),
                             [weak = std::weak_ptr<LiveSocket>(live)](const std::string& envelope) {
                               if (auto socket = weak.lock()) socket->Post(envelope);
                             });
  *chatToken = forget.chat;
  live->Start();
  // Returns once no read, write or posted text is left, which takes a Close. Envelopes posted
  // since Attach are queued from here on.
  live->ioc().run();
}

}  // namespace gmserver
