// Boost.Beast, synchronous: a thread accepts, each connection runs on a thread of its own, one
// request at a time (keep-alive), and a "/ws" upgrade turns the connection into a realtime socket.
// The routes answer the requests; this file owns the listeners, the connections and the fault
// admin port.
#include "ApiServer.h"

#include <poll.h>
#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cerrno>
#include <chrono>
#include <iostream>
#include <map>

#include <nlohmann/json.hpp>

#include "ApiRoutes.h"
#include "ConnectionDeadlines.h"
#include "Faults.h"
#include "HttpApi.h"
#include "LuaRuntime.h"
#include "RealtimeSocket.h"
#include "ServerContext.h"

namespace gmserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;

namespace {

// Bound over all client addresses together; the limit for one address comes from the settings.
constexpr int kMaxConnections = 512;

// Waits until the client sends something; false when it stays silent for the time given.
bool WaitForData(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  // A signal restarts the wait with the full timeout. A hangup also makes poll return above zero,
  // so the following read is what reports the closed connection.
  for (;;) {
    const int n = ::poll(&p, 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

void SetReceiveTimeout(int fd, int seconds) {
  timeval tv{};
  tv.tv_sec = seconds;
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

}  // namespace

// State shared by the accept thread, the admin thread and the connection threads. The context is
// declared first because routes and sockets are built from it and must be destroyed before it.
struct ApiServer::Impl {
  ServerContext context;
  ApiRoutes routes{context};
  RealtimeSocket sockets{context};

  asio::io_context ioc;
  tcp::acceptor acceptor{ioc};
  tcp::acceptor adminAcceptor{ioc};
  std::atomic<bool> running{false};
  // Guards refusing, and the closing and reopening of the acceptor while the fault is switched.
  std::mutex refuseMutex;
  std::condition_variable refuseChanged;
  bool refusing = false;
  std::atomic<int> connections{0};
  std::mutex addressesMutex;
  // Open connections by client address, under addressesMutex. Entries are erased at zero, so the
  // map doesn't grow with addresses that have left.
  std::map<std::string, int> perAddress;
  std::unique_ptr<ConnectionDeadlines> deadlines;

  Impl(ServerSettings s, Database& d, LuaRuntime& r, Faults* f) : context(std::move(s), d, r, f) {}

  // Runs on the connection's own thread until the peer leaves, an error occurs, keep-alive ends or
  // the socket is upgraded. Returning destroys the socket and so closes it.
  void Connection(tcp::socket sock) {
    const ServerSettings& settings = context.settings;
    ConnectionDeadlines::Watch watch(*deadlines, sock.native_handle());
    const auto readTime = std::chrono::milliseconds(settings.readTimeoutMs);
    beast::flat_buffer buffer;
    // Bytes left in the buffer count as a request already begun. If a client sends two requests
    // together, the second may sit wholly in the buffer while the socket stays silent, so polling
    // would wait for nothing.
    for (;;) {
      beast::error_code ec;
      // A kept-alive connection may wait for its next request; once it starts, the request must
      // come whole within the read time.
      if (buffer.size() == 0 && !WaitForData(sock.native_handle(), settings.idleTimeoutMs)) return;
      watch.Within(readTime);
      // A fresh parser for each request, since release() moves the message out. Both limits must
      // be set before the header is read.
      http::request_parser<http::string_body> parser;
      parser.body_limit(context.settings.maxRequestBytes);
      parser.header_limit(16 * 1024);
      // The header is read apart from the body so that an Expect header can be answered before the
      // body arrives.
      http::read_header(sock, buffer, parser, ec);
      // curl asks before sending a larger body; answer at once instead of letting it wait.
      if (!ec && parser.get()[http::field::expect] == "100-continue") {
        http::response<http::empty_body> go{http::status::continue_, parser.get().version()};
        http::write(sock, go, ec);
      }
      if (!ec && !parser.is_done()) http::read(sock, buffer, parser, ec);
      // The peer has gone or fallen silent, so there is nobody to answer. Other errors, such as a
      // malformed header, get a 400 below.
      if (ec == http::error::end_of_stream || ec == asio::error::connection_reset ||
          ec == asio::error::eof || ec == asio::error::would_block || ec == asio::error::timed_out) {
        return;
      }
      if (ec) {
        const bool tooLarge = ec == http::error::body_limit;
        Response res{http::status::bad_request, 11};
        res.set(http::field::content_type, "application/json");
        res.body() = tooLarge ? json{{"code", 3}, {"message", "http: request body too large"}}.dump()
                              : ErrorBody(GrpcCode::InvalidArgument, "Bad Request").dump();
        // After a failed parse the start of the next request can't be found in the stream, so the
        // connection can't be kept.
        res.keep_alive(false);
        res.prepare_payload();
        http::write(sock, res, ec);
        return;
      }
      Request req = parser.release();
      // The deadline covers reading only; time spent in the handler doesn't count. The write below
      // gets a fresh period of the same length.
      watch.Clear();
      if (websocket::is_upgrade(req)) {
        // The socket and the request move away here, so neither may be used afterwards.
        sockets.Serve(std::move(sock), std::move(req), watch);
        return;
      }
      Response res = routes.Handle(req);
      res.keep_alive(req.keep_alive());
      // Computes Content-Length from the body, so it must follow the last change to it.
      res.prepare_payload();
      watch.Within(readTime);
      http::write(sock, res, ec);
      watch.Clear();
      if (ec || !res.keep_alive()) return;
    }
  }
};

ApiServer::ApiServer(ServerSettings settings, Database& db, LuaRuntime& runtime, Faults* faults)
    : impl_(std::make_unique<Impl>(std::move(settings), db, runtime, faults)) {}

ApiServer::~ApiServer() { Stop(); }

namespace {
// Returns the port really bound: asking for 0 lets the system choose one. A failed bind closes the
// acceptor again, so is_open() stays truthful and a later open() can work.
uint16_t Listen(tcp::acceptor& acceptor, const std::string& address, uint16_t port) {
  boost::system::error_code ec;
  const auto ip = asio::ip::make_address(address, ec);
  if (ec) throw std::runtime_error("bad listen address '" + address + "'");
  const tcp::endpoint ep(ip, port);
  acceptor.open(ep.protocol());
  acceptor.set_option(asio::socket_base::reuse_address(true));
  acceptor.bind(ep, ec);
  if (ec) {
    acceptor.close();
    throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message());
  }
  acceptor.listen(asio::socket_base::max_listen_connections);
  return acceptor.local_endpoint().port();
}
}  // namespace

// The ports are bound before a thread starts, so a bind failure reaches the caller with no thread
// running. Deadlines must exist before the first connection, and running must be true before the
// loops test it.
void ApiServer::Start() {
  port_ = Listen(impl_->acceptor, impl_->context.settings.address, impl_->context.settings.port);
  impl_->deadlines = std::make_unique<ConnectionDeadlines>();
  if (impl_->context.faults) adminPort_ = Listen(impl_->adminAcceptor, impl_->context.settings.address, 0);
  impl_->running = true;
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  if (impl_->context.faults) adminThread_ = std::thread([this] { AdminLoop(); });
}

void ApiServer::Stop() {
  // The exchange lets one call through; a repeated Stop, or one without a Start, does nothing. The
  // destructor relies on this.
  if (!impl_->running.exchange(false)) return;
  {
    std::lock_guard lock(impl_->refuseMutex);
    // Wakes an accept loop that is parked in the refusing state, which would otherwise never reach
    // the join.
    impl_->refusing = false;
  }
  impl_->refuseChanged.notify_all();
  for (tcp::acceptor* a : {&impl_->acceptor, &impl_->adminAcceptor}) {
    // Shutdown wakes a thread blocked in accept while leaving the descriptor valid for it; the
    // loop then sees running is false and ends.
    if (a->is_open()) ::shutdown(a->native_handle(), SHUT_RDWR);
  }
  if (acceptThread_.joinable()) acceptThread_.join();
  if (adminThread_.joinable()) adminThread_.join();
}

void ApiServer::AcceptLoop() {
  while (impl_->running) {
    boost::system::error_code ec;
    tcp::socket sock(impl_->ioc);
    impl_->acceptor.accept(sock, ec);
    if (!impl_->running) break;
    if (ec) {
      // SetRefuseConnect sets the flag before it shuts the listener down, so a failure it caused
      // is recognised here. Other accept errors are simply retried.
      std::unique_lock lock(impl_->refuseMutex);
      if (!impl_->refusing) continue;
      // Refusing: nothing listens on the port until the fault is cleared.
      impl_->acceptor.close();
      impl_->refuseChanged.wait(lock, [this] { return !impl_->refusing || !impl_->running; });
      if (!impl_->running) break;
      try {
        // Uses port_ and not the configured port: with 0 configured, a second bind would land on a
        // different port. The lock is still held, so SetRefuseConnect can't look at the acceptor
        // halfway through.
        Listen(impl_->acceptor, impl_->context.settings.address, port_);
      } catch (const std::exception& e) {
        std::cerr << "gildmere-server: " << e.what() << "\n";
        break;
      }
      continue;
    }
    // Answers go out as they are written, as the game server does: with Nagle's wait a client
    // that sends headers and body apart waits out the peer's delayed ack (~40 ms) every request.
    sock.set_option(asio::ip::tcp::no_delay(true), ec);
    // One thread a connection, up to a bound in all and a smaller one for each client address;
    // past them a new connection is closed at once.
    std::string address = "?";
    {
      boost::system::error_code addressError;
      const auto remote = sock.remote_endpoint(addressError);
      if (!addressError) address = remote.address().to_string();
    }
    {
      std::lock_guard lock(impl_->addressesMutex);
      // The lookup inserts a zero for a new address. With a limit of 8, the eighth connection
      // raises the count from 7 to 8 and the ninth is refused. The erase matters when the limit is
      // zero, where the new entry would otherwise stay.
      int& count = impl_->perAddress[address];
      if (count >= impl_->context.settings.maxConnectionsPerAddress) {
        if (count == 0) impl_->perAddress.erase(address);
        sock.close(ec);
        continue;
      }
      ++count;
    }
    // Copies the address, because it runs on the connection's thread after this loop pass has
    // ended. It must run once for each count taken.
    auto forgetAddress = [this, address] {
      std::lock_guard lock(impl_->addressesMutex);
      if (--impl_->perAddress[address] <= 0) impl_->perAddress.erase(address);
    };
    // fetch_add returns the earlier value: 511 admits the 512th connection, while 512 is refused
    // and both counts are given back.
    if (impl_->connections.fetch_add(1) >= kMaxConnections) {
      impl_->connections.fetch_sub(1);
      forgetAddress();
      sock.close(ec);
      continue;
    }
    std::thread([this, forgetAddress, s = std::move(sock)]() mutable {
      // An exception leaving a thread's function would terminate the process, so it is logged
      // here, and the counts are released either way.
      try {
        impl_->Connection(std::move(s));
      } catch (const std::exception& e) {
        std::cerr << "gildmere-server: connection failed: " << e.what() << "\n";
      }
      forgetAddress();
      impl_->connections.fetch_sub(1);
    }).detach();
  }
}

// Only signals the accept loop, which does the closing and reopening itself. Asking for the
// current state returns at once.
void ApiServer::SetRefuseConnect(bool refuse) {
  {
    std::lock_guard lock(impl_->refuseMutex);
    if (impl_->refusing == refuse) return;
    impl_->refusing = refuse;
    if (refuse && impl_->acceptor.is_open()) ::shutdown(impl_->acceptor.native_handle(), SHUT_RDWR);
  }
  impl_->refuseChanged.notify_all();
  // Wait until the port is really closed (or open again), so the caller's next connect sees it.
  for (int i = 0; i < 400; ++i) {
    {
      std::lock_guard lock(impl_->refuseMutex);
      if (impl_->acceptor.is_open() != refuse) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void ApiServer::CloseAllSockets() { impl_->sockets.CloseAll(); }

// Serves one request per connection, one after another, on its own listener. That keeps the fault
// switch reachable while the main port is refusing.
void ApiServer::AdminLoop() {
  while (impl_->running) {
    boost::system::error_code ec;
    tcp::socket sock(impl_->ioc);
    impl_->adminAcceptor.accept(sock, ec);
    if (!impl_->running) break;
    if (ec) continue;
    beast::flat_buffer buffer;
    http::request_parser<http::string_body> parser;
    parser.body_limit(1 << 20);
    SetReceiveTimeout(sock.native_handle(), 10);
    http::read(sock, buffer, parser, ec);
    if (ec) continue;
    const Request req = parser.release();
    const Target t = ParseTarget(std::string_view(req.target().data(), req.target().size()));
    Response res{http::status::ok, req.version()};
    res.set(http::field::content_type, "application/json");
    try {
      if (t.path == "/faults" && req.method() == http::verb::get) {
        res.body() = impl_->context.faults->Get().ToJson().dump();
      } else if (t.path == "/faults" && req.method() == http::verb::post) {
        FaultSettings f = FaultSettings::FromJson(json::parse(req.body()));
        // Read before f is moved from on the next line.
        const bool refuse = f.refuseConnect;
        impl_->context.faults->Set(std::move(f));
        // Blocks until the port has changed or the wait runs out, so the answer normally follows
        // the effect.
        SetRefuseConnect(refuse);
        res.body() = impl_->context.faults->Get().ToJson().dump();
      } else if (t.path == "/notify" && req.method() == http::verb::post) {
        // As the game server's console sends a user a notification.
        const json body = json::parse(req.body());
        Notification n;
        // subject, code and user_id are required: at() throws when one is missing, and the catch
        // below makes that a 400. content and persistent have defaults.
        n.subject = body.at("subject").get<std::string>();
        n.content = body.value("content", json::object()).dump();
        n.code = body.at("code").get<int>();
        n.persistent = body.value("persistent", true);
        impl_->context.runtime.notifications().Send({{body.at("user_id").get<std::string>(), n}});
        res.body() = "{}";
      } else if (t.path == "/faults/close-sockets" && req.method() == http::verb::post) {
        CloseAllSockets();
        res.body() = "{}";
      } else {
        res.result(http::status::not_found);
        res.body() = ErrorBody(GrpcCode::NotFound, "Not Found").dump();
      }
    } catch (const std::exception& e) {
      res.result(http::status::bad_request);
      res.body() = ErrorBody(GrpcCode::InvalidArgument, e.what()).dump();
    }
    res.keep_alive(false);
    res.prepare_payload();
    http::write(sock, res, ec);
  }
}

}  // namespace gmserver
