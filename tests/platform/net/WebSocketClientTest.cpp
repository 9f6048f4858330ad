// WebSocketClient against a small Beast echo server on loopback.
#include "net/WebSocketClient.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "support/LoopbackWebSocketServer.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using namespace std::chrono_literals;

// Echoes text; "drop" hangs up without a close frame, "close" closes with 4001 "bye".
class EchoServer {
 public:
  std::string Url(const std::string& path = "/ws") const { return server_.Url(path); }
  int Port() const { return server_.Port(); }

  // The values are recorded on the server's thread and read on the test thread, so each getter
  // copies under the lock.
  std::string SeenTarget() {
    std::lock_guard lock(mutex_);
    return target_;
  }
  std::string SeenToken() {
    std::lock_guard lock(mutex_);
    return token_;
  }
  std::optional<int> SeenCloseCode() {
    std::lock_guard lock(mutex_);
    return closeCode_;
  }

 private:
  // Serves one connection: records the request, then answers messages until the client closes, an
  // error occurs or a command text ends the session.
  void ServeOne(testing_support::LoopbackWebSocketServer::Stream& ws, const websocket::request_type& request) {
    {
      // The lock has its own scope because the loop below blocks in read; holding it there would
      // block the getters, and the close code could not be recorded either.
      std::lock_guard lock(mutex_);
      target_ = std::string(request.target());
      token_ = std::string(request["X-Token"]);
    }
    beast::error_code ec;
    for (;;) {
      beast::flat_buffer message;
      ws.read(message, ec);
      // Beast reports this error once the closing handshake is complete, so the reason holds the
      // code the client sent. Other read errors record nothing, and SeenCloseCode stays empty.
      if (ec == websocket::error::closed) {
        std::lock_guard lock(mutex_);
        closeCode_ = ws.reason().code;
        return;
      }
      if (ec) return;
      const std::string text = beast::buffers_to_string(message.data());
      if (text == "drop") {
        // Works on the TCP socket beneath the WebSocket stream, so no close frame goes out and the
        // client sees an abnormal end.
        ws.next_layer().shutdown(tcp::socket::shutdown_both, ec);
        ws.next_layer().close(ec);
        return;
      }
      if (text == "close") {
        websocket::close_reason why;
        why.code = 4001;
        why.reason = "bye";
        ws.close(why, ec);
        // Wait for the client's answer to finish the handshake.
        beast::flat_buffer rest;
        ws.read(rest, ec);
        return;
      }
      ws.text(true);
      ws.write(asio::buffer(text), ec);
      if (ec) return;
    }
  }

  std::mutex mutex_;
  std::string target_;
  std::string token_;
  std::optional<int> closeCode_;
  // Last, so its thread stops before the members it records into go.
  testing_support::LoopbackWebSocketServer server_{[this](auto& ws, const auto& request) { ServeOne(ws, request); }};
};

// What the handlers saw, in order.
struct Recorder {
  std::vector<std::string> events;
  std::vector<std::string> messages;
  // Doubles as the sign that a connection is over. It is set after "close" is added to events, so
  // a test that waits for it finds the list already holding that entry.
  std::optional<net::WebSocketClose> close;

  // The handlers capture this recorder by pointer, so it must stay in place and outlive their use.
  // The fixture owns it, while the clients are locals of the test bodies and go first.
  net::WebSocketHandlers Handlers() {
    net::WebSocketHandlers h;
    h.onOpen = [this] { events.push_back("open"); };
    h.onMessage = [this](const std::string& m) {
      events.push_back("message");
      messages.push_back(m);
    };
    h.onError = [this](const std::string&) { events.push_back("error"); };
    h.onClose = [this](const net::WebSocketClose& c) {
      events.push_back("close");
      close = c;
    };
    return h;
  }
  bool Opened() const { return !events.empty() && events.front() == "open"; }
};

class WebSocketClientTest : public ::testing::Test {
 protected:
  // Waits for any first event, not just for the open, so a failed connection returns false at once
  // instead of using up the whole wait. It also returns false if Connect refuses the request.
  bool Open(net::WebSocketClient& client, const net::WebSocketConnectOptions& options = {}) {
    if (!client.Connect(server.Url(), options, rec.Handlers())) return false;
    return queue.DrainUntil([&] { return !rec.events.empty(); }) && rec.Opened();
  }

  nettest::TestQueue queue;
  EchoServer server;
  Recorder rec;
};

TEST_F(WebSocketClientTest, SendsAndReceivesTextWithHeadersAndQuery) {
  net::WebSocketClient client(queue.Poster());
  net::WebSocketConnectOptions options;
  options.headers = {{"X-Token", "secret"}};
  options.query = {{"lang", "en"}, {"status", "false"}, {"token", "a b"}};
  ASSERT_TRUE(Open(client, options));
  EXPECT_EQ(client.State(), net::WebSocketState::Open);
  // The fields keep their order and the space in the token arrives as %20, not as a plus sign.
  EXPECT_EQ(server.SeenTarget(), "/ws?lang=en&status=false&token=a%20b");
  EXPECT_EQ(server.SeenToken(), "secret");

  EXPECT_TRUE(client.SendText("hello"));
  EXPECT_TRUE(client.SendText("سلام"));
  ASSERT_TRUE(queue.DrainUntil([&] { return rec.messages.size() == 2; }));
  EXPECT_EQ(rec.messages, (std::vector<std::string>{"hello", "سلام"}));
}

TEST_F(WebSocketClientTest, MessagesWaitForTheMainThread) {
  net::WebSocketClient client(queue.Poster());
  ASSERT_TRUE(Open(client));
  client.SendText("ping");
  // Waiting for a pending action does not run it. The echo has thus arrived and is queued, but the
  // handler sees it only at the Drain below.
  ASSERT_TRUE(queue.WaitForPending(1));
  EXPECT_TRUE(rec.messages.empty());
  queue.Drain();
  EXPECT_EQ(rec.messages, std::vector<std::string>{"ping"});
}

TEST_F(WebSocketClientTest, ServerDropGivesErrorThenClose) {
  net::WebSocketClient client(queue.Poster());
  ASSERT_TRUE(Open(client));
  client.SendText("drop");
  ASSERT_TRUE(queue.DrainUntil([&] { return rec.close.has_value(); }));
  EXPECT_EQ(rec.events, (std::vector<std::string>{"open", "error", "close"}));
  // 1006 is the WebSocket code for a connection that ended without a close frame. It is never sent
  // over the wire, so the client has to supply it itself.
  EXPECT_EQ(rec.close->code, 1006);
  EXPECT_EQ(client.State(), net::WebSocketState::Closed);
  EXPECT_FALSE(client.SendText("after"));
}

TEST_F(WebSocketClientTest, ServerCloseFrameGivesACleanClose) {
  net::WebSocketClient client(queue.Poster());
  ASSERT_TRUE(Open(client));
  client.SendText("close");
  ASSERT_TRUE(queue.DrainUntil([&] { return rec.close.has_value(); }));
  // No error event here, unlike after a drop: a close frame is an orderly end even with an
  // application code such as 4001.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"open", "close"}));
  EXPECT_EQ(rec.close->code, 4001);
  EXPECT_EQ(rec.close->reason, "bye");
}

TEST_F(WebSocketClientTest, ClientCloseRunsTheHandshake) {
  net::WebSocketClient client(queue.Poster());
  ASSERT_TRUE(Open(client));
  client.Close(1000, "done");
  ASSERT_TRUE(queue.DrainUntil([&] { return rec.close.has_value(); }));
  EXPECT_EQ(rec.events, (std::vector<std::string>{"open", "close"}));
  EXPECT_EQ(rec.close->code, 1000);
  // The server's read ends with the close frame once the handshake is through.
  for (int i = 0; i < 1000 && !server.SeenCloseCode(); ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(server.SeenCloseCode(), 1000);
}

TEST_F(WebSocketClientTest, CloseWhileConnectingEndsWithOneClose) {
  net::WebSocketClient client(queue.Poster());
  // Connects directly instead of through Open, which would drain until the connection is up and
  // leave nothing to interrupt.
  ASSERT_TRUE(client.Connect(server.Url(), {}, rec.Handlers()));
  client.Close();
  ASSERT_TRUE(queue.DrainUntil([&] { return rec.close.has_value(); }));
  // The connect may or may not have won the race; either way one close ends it.
  ASSERT_FALSE(rec.events.empty());
  EXPECT_EQ(rec.events.back(), "close");
  EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "close"), 1);
  // Closing early is the caller's own wish, so it must not be reported as an error. Both "open,
  // close" and a lone "close" pass.
  EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "error"), 0);
  EXPECT_EQ(client.State(), net::WebSocketState::Closed);
}

TEST_F(WebSocketClientTest, RefusedConnectionGivesErrorThenClose) {
  // Starting and stopping a server yields a port that was free a moment ago and has no listener
  // now, so connecting to it is refused.
  nettest::LoopbackServer closed;
  closed.Start();
  const int port = closed.Port();
  closed.Stop();

  net::WebSocketClient client(queue.Poster());
  ASSERT_TRUE(client.Connect("ws://127.0.0.1:" + std::to_string(port) + "/ws", {}, rec.Handlers()));
  ASSERT_TRUE(queue.DrainUntil([&] { return rec.close.has_value(); }));
  EXPECT_EQ(rec.events, (std::vector<std::string>{"error", "close"}));
  EXPECT_EQ(rec.close->code, 1006);
}

TEST_F(WebSocketClientTest, TlsHandshakeWithAPlainServerFails) {
  net::WebSocketClient client(queue.Poster());
  net::WebSocketConnectOptions options;
  // Kept below the ten seconds that DrainUntil waits, so that a handshake which ends only by
  // timing out is still reported before the test gives up.
  options.timeout = 5000ms;
  ASSERT_TRUE(client.Connect("wss://127.0.0.1:" + std::to_string(server.Port()) + "/ws", options,
                             rec.Handlers()));
  ASSERT_TRUE(queue.DrainUntil([&] { return rec.close.has_value(); }));
  EXPECT_EQ(rec.events, (std::vector<std::string>{"error", "close"}));
}

TEST_F(WebSocketClientTest, BadConnectRequestsAreRefusedAtOnce) {
  // The rows cover a wrong scheme, an empty host, a port that is not a number, user information,
  // and line breaks in the URL. The last row has a valid URL, so only the line break in its header
  // value can cause the refusal.
  const std::pair<std::string, net::HttpHeaders> cases[] = {
      {"http://127.0.0.1/ws", {}},
      {"ws://", {}},
      {"ws://127.0.0.1:port/ws", {}},
      {"ws://user@127.0.0.1/ws", {}},
      {"ws://127.0.0.1/ws\r\nX: y", {}},
      {server.Url(), {{"X-Evil", "a\r\nb: c"}}},
  };
  for (const auto& [url, headers] : cases) {
    net::WebSocketClient client(queue.Poster());
    net::WebSocketConnectOptions options;
    options.headers = headers;
    EXPECT_FALSE(client.Connect(url, options, rec.Handlers())) << url;
    EXPECT_EQ(client.State(), net::WebSocketState::Idle);
  }
  // Connect's return value is the only report of a refusal: the state stays Idle, and draining
  // shows that no error or close was queued either.
  queue.Drain();
  EXPECT_TRUE(rec.events.empty());
}

TEST_F(WebSocketClientTest, OneConnectionPerClient) {
  net::WebSocketClient client(queue.Poster());
  ASSERT_TRUE(Open(client));
  // The first connection is still open, so a second Connect on the same client is turned down.
  EXPECT_FALSE(client.Connect(server.Url(), {}, rec.Handlers()));
}

TEST_F(WebSocketClientTest, DestroyedClientRunsNoLateEvent) {
  {
    net::WebSocketClient client(queue.Poster());
    ASSERT_TRUE(Open(client));
    client.SendText("late");
    // Makes sure the echo is already queued when the client is destroyed. The later Drain then has
    // a real action to run, and it must not reach the handler.
    ASSERT_TRUE(queue.WaitForPending(1));
  }
  queue.Drain();
  EXPECT_EQ(rec.events, std::vector<std::string>{"open"});
}

}  // namespace
