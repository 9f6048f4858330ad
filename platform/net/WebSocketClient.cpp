// Boost.Beast on one io_context run by the client's reader thread. All socket work happens on
// that thread; public calls only post to it. The session is a template over the plain and the
// TLS stream, behind one small interface.
#include "net/WebSocketClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "net/DeliveryGate.h"
#include "net/HeaderRules.h"
#include "net/UrlEncoding.h"

namespace net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;

// Runs one WebSocket connection from URL to close event. Connect parses the URL, builds a session
// for the plain or TLS stream and starts the reader thread. The session then goes through resolve,
// connect, an optional TLS handshake and the upgrade, and after that keeps one read pending while
// writes drain from a queue. It reports through SessionEvents to Impl, which updates the atomic
// state and posts the user's handlers through the gate. The state is shared between threads; the
// session's own flags and queue need no lock because only the reader thread touches them.
constexpr std::size_t kMaxCloseReason = 123;  // a close frame's payload limit less the code

struct Endpoint {
  bool secure = false;
  std::string host;  // without brackets
  std::string port;
  std::string hostHeader;
  std::string target;  // path and query
};

std::optional<Endpoint> ParseUrl(std::string_view url) {
  Endpoint e;
  if (url.starts_with("ws://")) {
    url.remove_prefix(5);
  } else if (url.starts_with("wss://")) {
    e.secure = true;
    url.remove_prefix(6);
  } else {
    return std::nullopt;
  }
  const auto pathStart = url.find_first_of("/?");
  std::string_view authority = url.substr(0, pathStart);
  std::string_view rest = pathStart == std::string_view::npos ? "" : url.substr(pathStart);
  // With user info let through, "user@host" would end up in the host name.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view host = authority;
  std::string_view port;
  // IPv6 literals hold colons of their own, so the port is looked for only after the bracket:
  // "[::1]:9000" gives host "::1" and port "9000", while the Host header keeps the brackets.
  if (authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
  } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return std::nullopt;
  if (!port.empty() && port.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  e.host = std::string(host);
  // An empty port, as in "host:", also takes the scheme's default.
  e.port = port.empty() ? (e.secure ? "443" : "80") : std::string(port);
  e.hostHeader = std::string(authority);
  // A request target must start with a slash, so a bare query gets one put in front.
  e.target = rest.empty() ? "/" : (rest.front() == '?' ? "/" + std::string(rest) : std::string(rest));
  return e;
}

// Codes such as 1005 and 1006 are reserved for local reporting and must not appear in a close
// frame.
bool IsSendableCloseCode(int code) {
  return code == 1000 || code == 1001 || code == 1002 || code == 1003 ||
         (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999);
}

// What a session reports; the client turns these into posted events.
class SessionEvents {
 public:
  virtual ~SessionEvents() = default;
  virtual void Opened() = 0;
  virtual void Received(std::string message) = 0;
  virtual void Failed(std::string error) = 0;
  virtual void Closed(WebSocketClose close) = 0;
};

class Session {
 public:
  virtual ~Session() = default;
  virtual void Start() = 0;
  virtual void Send(std::string text) = 0;
  virtual void Close(int code, std::string reason) = 0;
  virtual void Abort() = 0;
};

// Each asynchronous step captures a shared_ptr to the session, so the session outlives its pending
// operations. It must therefore be created with make_shared, and events_ must stay valid until the
// handlers have stopped running.
template <class Stream>
class SessionOf final : public Session, public std::enable_shared_from_this<SessionOf<Stream>> {
 public:
  static constexpr bool kSecure = !std::is_same_v<Stream, beast::tcp_stream>;

  SessionOf(asio::io_context& io, ssl::context* tls, Endpoint endpoint, HttpHeaders headers,
            Timeout timeout, SessionEvents& events)
      : ws_(MakeStream(io, tls)),
        resolver_(io),
        endpoint_(std::move(endpoint)),
        headers_(std::move(headers)),
        timeout_(timeout),
        events_(events) {}

  void Start() override {
    resolver_.async_resolve(endpoint_.host, endpoint_.port,
                            [self = this->shared_from_this()](beast::error_code ec,
                                                              tcp::resolver::results_type results) {
                              self->OnResolved(ec, std::move(results));
                            });
  }

  void Send(std::string text) override {
    if (finished_ || closing_) return;
    // Beast allows one write at a time, so only the message that finds the queue empty starts
    // writing; OnWritten sends the later ones in turn.
    outbox_.push_back(std::move(text));
    if (outbox_.size() == 1) WriteNext();
  }

  void Close(int code, std::string reason) override {
    if (finished_ || closing_) return;
    // There is no WebSocket to close yet, so the connect is dropped and 1006 is reported without
    // an onError. Setting finished_ makes the cancelled steps return quietly when they complete.
    if (!open_) {
      Abort();
      Finish({1006, "Closed before the connection opened"});
      return;
    }
    // From here on Send ignores new messages and OnWritten starts no further write, so messages
    // still waiting in the queue are not sent.
    closing_ = true;
    if (!IsSendableCloseCode(code)) code = 1000;
    if (reason.size() > kMaxCloseReason) reason.resize(kMaxCloseReason);
    websocket::close_reason why;
    why.code = static_cast<std::uint16_t>(code);
    why.reason = reason;
    // The pending read may see the server's close frame first and finish with the server's code
    // and reason. Whichever handler comes second finds finished_ set and reports nothing.
    ws_.async_close(why, [self = this->shared_from_this(), code, reason](beast::error_code ec) {
      if (ec) {
        self->Fail(ec);
      } else {
        self->Finish({code, reason});
      }
    });
  }

  // Reports no event itself; callers that need one follow it with Finish or Fail. Errors are
  // ignored because the socket may not be open yet.
  void Abort() override {
    beast::error_code ignored;
    resolver_.cancel();
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).socket().close(ignored);
  }

 private:
  static websocket::stream<Stream> MakeStream(asio::io_context& io, ssl::context* tls) {
    if constexpr (kSecure) {
      return websocket::stream<Stream>(io, *tls);
    } else {
      (void)tls;
      return websocket::stream<Stream>(io);
    }
  }

  void ArmTimer() {
    if (timeout_.count() > 0) {
      beast::get_lowest_layer(ws_).expires_after(timeout_);
    } else {
      beast::get_lowest_layer(ws_).expires_never();
    }
  }

  void OnResolved(beast::error_code ec, tcp::resolver::results_type results) {
    if (ec) return Fail(ec);
    // A completion can already be queued when Close ends the session, so success alone does not
    // mean the session is still wanted. The later steps repeat this check.
    if (finished_) return;
    ArmTimer();
    beast::get_lowest_layer(ws_).async_connect(
        results, [self = this->shared_from_this()](beast::error_code ec2, const tcp::endpoint&) {
          self->OnConnected(ec2);
        });
  }

  void OnConnected(beast::error_code ec) {
    if (ec) return Fail(ec);
    if (finished_) return;
    if constexpr (kSecure) {
      auto& tls = ws_.next_layer();
      // The server name goes into the TLS hello so that a host serving several names can pick the
      // right certificate; it has to be set before the handshake.
      if (!SSL_set_tlsext_host_name(tls.native_handle(), endpoint_.host.c_str())) {
        return Fail(beast::error_code(static_cast<int>(::ERR_get_error()),
                                      asio::error::get_ssl_category()));
      }
      tls.set_verify_mode(ssl::verify_peer);
      // verify_peer checks only the certificate chain; this callback also ties the certificate to
      // the host that was asked for.
      tls.set_verify_callback(ssl::host_name_verification(endpoint_.host));
      // Armed again, so the TLS handshake gets the full timeout and not what the connect left
      // over.
      ArmTimer();
      tls.async_handshake(ssl::stream_base::client,
                          [self = this->shared_from_this()](beast::error_code ec2) {
                            self->OnTransportReady(ec2);
                          });
    } else {
      OnTransportReady({});
    }
  }

  void OnTransportReady(beast::error_code ec) {
    if (ec) return Fail(ec);
    if (finished_) return;
    // The websocket layer keeps its own timers from here on.
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout limits{};
    // Beast applies this limit to the closing handshake as well as to the upgrade.
    limits.handshake_timeout =
        timeout_.count() > 0 ? std::chrono::duration_cast<websocket::stream_base::duration>(timeout_)
                             : websocket::stream_base::none();
    // An open connection may stay silent for any length of time without being dropped.
    limits.idle_timeout = websocket::stream_base::none();
    limits.keep_alive_pings = false;
    ws_.set_option(limits);
    ws_.set_option(websocket::stream_base::decorator(
        [headers = headers_](websocket::request_type& request) {
          // set replaces a field of the same name, so of duplicate headers the last one is sent.
          for (const auto& [name, value] : headers) request.set(name, value);
        }));
    ws_.async_handshake(endpoint_.hostHeader, endpoint_.target,
                        [self = this->shared_from_this()](beast::error_code ec2) {
                          self->OnHandshake(ec2);
                        });
  }

  void OnHandshake(beast::error_code ec) {
    if (ec) return Fail(ec);
    if (finished_) return;
    // Set before the event, and the first read starts only after it, so onOpen is posted ahead of
    // any message.
    open_ = true;
    events_.Opened();
    ReadNext();
  }

  void ReadNext() {
    ws_.async_read(buffer_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
      self->OnRead(ec);
    });
  }

  void OnRead(beast::error_code ec) {
    if (finished_) return;
    if (ec == websocket::error::closed) {
      // The server closed with a close frame; Beast has answered it.
      const auto& why = ws_.reason();
      return Finish({static_cast<int>(why.code), std::string(why.reason.data(), why.reason.size())});
    }
    if (ec) return Fail(ec);
    events_.Received(beast::buffers_to_string(buffer_.data()));
    // async_read appends to the buffer; without this the next message would arrive with the old
    // one in front of it.
    buffer_.consume(buffer_.size());
    ReadNext();
  }

  void WriteNext() {
    ws_.text(true);
    // The buffer only refers to the queued string, which must stay in place until OnWritten pops
    // it. Appending to a deque does not move its elements, so Send may add messages meanwhile.
    ws_.async_write(asio::buffer(outbox_.front()),
                    [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                      self->OnWritten(ec);
                    });
  }

  void OnWritten(beast::error_code ec) {
    if (finished_) return;
    if (ec) return Fail(ec);
    outbox_.pop_front();
    if (!outbox_.empty() && !closing_) WriteNext();
  }

  // Ends the session on an error: onError first, then onClose with 1006 and the same text. Closing
  // the socket makes other pending operations complete, and finished_ keeps them from reporting
  // again.
  void Fail(beast::error_code ec) {
    if (finished_) return;
    std::string text = ec.message();
    Abort();
    finished_ = true;
    events_.Failed(text);
    events_.Closed({1006, std::move(text)});
  }

  // Ends the session without an error event. Together with Fail it guards finished_, so Closed is
  // reported once.
  void Finish(WebSocketClose close) {
    if (finished_) return;
    finished_ = true;
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    events_.Closed(std::move(close));
  }

  websocket::stream<Stream> ws_;
  tcp::resolver resolver_;
  Endpoint endpoint_;
  HttpHeaders headers_;
  Timeout timeout_;
  SessionEvents& events_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  bool open_ = false;
  bool closing_ = false;
  bool finished_ = false;
};

}  // namespace

// These overrides run on the reader thread. Each posted closure holds its own copy of the handler
// and its argument, so it does not reach back into Impl for them.
struct WebSocketClient::Impl final : SessionEvents {
  explicit Impl(Poster p) : poster(std::move(p)) {}

  void Opened() override {
    // A Close() that came in meanwhile keeps its Closing state.
    auto expected = WebSocketState::Connecting;
    state.compare_exchange_strong(expected, WebSocketState::Open);
    gate.Post(poster, [h = handlers.onOpen] {
      if (h) h();
    });
  }
  void Received(std::string message) override {
    gate.Post(poster, [h = handlers.onMessage, m = std::move(message)] {
      if (h) h(m);
    });
  }
  void Failed(std::string error) override {
    gate.Post(poster, [h = handlers.onError, e = std::move(error)] {
      if (h) h(e);
    });
  }
  void Closed(WebSocketClose close) override {
    // Set before the event is posted, so State() can already return Closed while onClose and
    // earlier messages still wait in the poster's queue.
    state = WebSocketState::Closed;
    gate.Post(poster, [h = handlers.onClose, c = std::move(close)] {
      if (h) h(c);
    });
  }

  Poster poster;
  DeliveryGate gate;
  WebSocketHandlers handlers;
  std::atomic<WebSocketState> state{WebSocketState::Idle};
  // Declared before the io_context so it is destroyed after every stream that uses it.
  ssl::context tls{ssl::context::tls_client};
  // Handlers that never ran still own the session; destroying the io_context releases them.
  asio::io_context io;
  std::shared_ptr<Session> session;
  std::thread reader;
};

WebSocketClient::WebSocketClient(Poster poster) : impl_(std::make_unique<Impl>(std::move(poster))) {}

WebSocketClient::~WebSocketClient() {
  // Closed first, so events raised during the shutdown below are not delivered.
  impl_->gate.Close();
  if (impl_->reader.joinable()) {
    // Posted because the session may be touched only on the reader thread. If run() has already
    // returned, this closure does not execute and join returns at once.
    asio::post(impl_->io, [impl = impl_.get()] {
      if (impl->session) impl->session->Abort();
      impl->io.stop();
    });
    impl_->reader.join();
  }
  impl_->session.reset();
}

bool WebSocketClient::Connect(const std::string& url, const WebSocketConnectOptions& options,
                              WebSocketHandlers handlers) {
  // A refused call leaves the state Idle, so the same client may try again with corrected
  // arguments.
  if (impl_->state != WebSocketState::Idle || HasLineBreak(url)) return false;
  auto endpoint = ParseUrl(AppendQuery(url, options.query));
  if (!endpoint) return false;
  for (const auto& header : options.headers) {
    if (!IsSendableHeader(header)) return false;
  }
  // Stored before the reader thread starts, which is why the thread can read them without a lock.
  impl_->handlers = std::move(handlers);
  if (endpoint->secure) {
    impl_->tls.set_default_verify_paths();
  }
  SessionEvents& events = *impl_;
  if (endpoint->secure) {
    impl_->session = std::make_shared<SessionOf<beast::ssl_stream<beast::tcp_stream>>>(
        impl_->io, &impl_->tls, std::move(*endpoint), options.headers, options.timeout, events);
  } else {
    impl_->session = std::make_shared<SessionOf<beast::tcp_stream>>(
        impl_->io, nullptr, std::move(*endpoint), options.headers, options.timeout, events);
  }
  // Must come before the session starts, since Opened moves to Open only from Connecting.
  impl_->state = WebSocketState::Connecting;
  // Posted before the thread exists: run() returns at once when it finds no work. Afterwards the
  // pending operations keep it running until the session ends.
  asio::post(impl_->io, [session = impl_->session] { session->Start(); });
  impl_->reader = std::thread([impl = impl_.get()] { impl->io.run(); });
  return true;
}

// True means the text was handed to the reader thread, not that it was sent; if the session closes
// or fails first, the message is dropped.
bool WebSocketClient::SendText(std::string text) {
  if (impl_->state != WebSocketState::Open) return false;
  asio::post(impl_->io, [session = impl_->session, text = std::move(text)]() mutable {
    session->Send(std::move(text));
  });
  return true;
}

void WebSocketClient::Close(int code, std::string reason) {
  auto current = impl_->state.load();
  if (current != WebSocketState::Open && current != WebSocketState::Connecting) return;
  // The exchange keeps a Closed that the reader thread set in the meantime from being overwritten;
  // the posted Close then finds the session finished and does nothing.
  impl_->state.compare_exchange_strong(current, WebSocketState::Closing);
  asio::post(impl_->io, [session = impl_->session, code, reason = std::move(reason)]() mutable {
    session->Close(code, std::move(reason));
  });
}

WebSocketState WebSocketClient::State() const { return impl_->state; }

}  // namespace net
