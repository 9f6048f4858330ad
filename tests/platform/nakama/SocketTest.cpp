// The realtime socket against a stand-in on loopback: the connect address with the session
// token, envelopes matched by cid, server errors as errors, events on the receive thread.
#include "nakama/Socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "support/FakeNakamaServer.h"

namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

// Gives a callback ten seconds to arrive, so a lost one fails the test instead of hanging it. On a
// timeout the failure is recorded and a value-initialised T is returned, so the caller's later
// checks still run, for example on 0 for a close code. get() uses up the future, so each future
// can be waited on once.
template <class T>
T Wait(std::future<T>& future) {
  if (future.wait_for(10s) != std::future_status::ready) {
    ADD_FAILURE() << "nothing arrived";
    return T{};
  }
  return future.get();
}

std::vector<std::string> AnswerRpcs(const json& envelope) {
  if (!envelope.contains("rpc")) return {};
  const std::string id = envelope["rpc"].value("id", "");
  if (id == "broken_rpc") {
    return {json{{"cid", envelope["cid"]}, {"error", {{"code", 3}, {"message", "bad input"}}}}.dump()};
  }
  return {json{{"cid", envelope["cid"]}, {"rpc", {{"id", id}, {"payload", "{\"echo\":" + envelope["rpc"].value("payload", "") + "}"}}}}.dump()};
}

class SocketTest : public ::testing::Test {
 protected:
  nakama::ClientOptions Options(int port) const {
    nakama::ClientOptions options;
    options.port = port;
    return options;
  }
  // The empty refresh token is accepted by Restore, so the auth token alone makes a usable
  // session. Its expiry of 4000000000 seconds lies decades ahead, which keeps the session
  // unexpired on the wall clock.
  std::shared_ptr<nakama::Session> session =
      nakama::Session::Restore(testing_support::MakeSessionToken({{"uid", "u1"}, {"exp", 4000000000}}), "");
};

TEST_F(SocketTest, ConnectsWithTheSessionTokenAndDeliversEventsOnItsReceiveThread) {
  const std::string event = R"({"notifications":{"notifications":[{"id":"n1","subject":"hi","code":1}]}})";
  testing_support::FakeNakamaRealtime server(AnswerRpcs, {event});
  nakama::Socket socket(Options(server.Port()));
  std::promise<void> connected;
  std::promise<std::pair<json, std::thread::id>> received;
  nakama::SocketHandlers handlers;
  handlers.connected = [&] { connected.set_value(); };
  // The thread id is taken inside the handler, since that is the one place that shows where it
  // runs. A promise can be set once, which fits the single event this server sends.
  handlers.received = [&](const json& envelope) { received.set_value({envelope, std::this_thread::get_id()}); };
  ASSERT_TRUE(socket.Connect(*session, true, 5000ms, handlers));
  auto connectedFuture = connected.get_future();
  // Taking the future after Connect loses nothing: if the handler has already run, the value is
  // waiting in the promise.
  Wait(connectedFuture);
  auto receivedFuture = received.get_future();
  auto [envelope, thread] = Wait(receivedFuture);
  EXPECT_EQ(envelope, json::parse(event));
  EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_TRUE(socket.IsConnected());
  // Options sets the port alone, so lang=en has to appear without being asked for. The comparison
  // also fixes the order of the query fields.
  EXPECT_EQ(server.Target(), "/ws?lang=en&status=true&token=" + session->AuthToken());
  EXPECT_FALSE(socket.Connect(*session, true, 5000ms, {})) << "one connection at a time";
}

TEST_F(SocketTest, ServerFunctionsOverTheSocketMatchAnswersByCid) {
  testing_support::FakeNakamaRealtime server(AnswerRpcs);
  nakama::Socket socket(Options(server.Port()));
  std::promise<void> connected;
  nakama::SocketHandlers handlers;
  handlers.connected = [&] { connected.set_value(); };
  ASSERT_TRUE(socket.Connect(*session, false, 5000ms, handlers));
  auto connectedFuture = connected.get_future();
  Wait(connectedFuture);

  std::promise<nakama::Result<nakama::RpcResult>> good;
  std::promise<nakama::Result<nakama::RpcResult>> bad;
  // Both requests go out before either answer is read, so each callback must get its own result by
  // cid rather than by whichever call came last.
  ASSERT_TRUE(socket.Rpc("echo_rpc", "1", [&](const auto& r) { good.set_value(r); }));
  ASSERT_TRUE(socket.Rpc("broken_rpc", "{}", [&](const auto& r) { bad.set_value(r); }));
  auto goodFuture = good.get_future();
  auto badFuture = bad.get_future();
  auto goodResult = Wait(goodFuture);
  auto badResult = Wait(badFuture);
  ASSERT_TRUE(goodResult.Ok());
  // Parsed as {"echo":1} because the payload "1" was inserted without quotes.
  EXPECT_EQ(goodResult.value->payload, R"({"echo":1})");
  EXPECT_FALSE(badResult.Ok());
  EXPECT_EQ(badResult.error.code, 3);
  EXPECT_EQ(badResult.error.message, "bad input");

  const auto seen = server.Received();
  // Both answers have arrived by now, so the server must have both envelopes. The size is asserted
  // because the lines below index into the list. The cids are strings and count up from "1".
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (json{{"cid", "1"}, {"rpc", {{"id", "echo_rpc"}, {"payload", "1"}}}}));
  EXPECT_EQ(seen[1]["cid"], "2");
}

TEST_F(SocketTest, CloseEndsWithANormalCloseAndFailsRepliesStillWaiting) {
  // Never answers, so the reply is still waiting at the close.
  testing_support::FakeNakamaRealtime server;
  nakama::Socket socket(Options(server.Port()));
  std::promise<void> connected;
  std::promise<int> closed;
  nakama::SocketHandlers handlers;
  handlers.connected = [&] { connected.set_value(); };
  handlers.closed = [&](const net::WebSocketClose& close) { closed.set_value(close.code); };
  ASSERT_TRUE(socket.Connect(*session, false, 5000ms, handlers));
  auto connectedFuture = connected.get_future();
  Wait(connectedFuture);
  std::promise<nakama::Result<nakama::RpcResult>> reply;
  ASSERT_TRUE(socket.Rpc("slow_rpc", "{}", [&](const auto& r) { reply.set_value(r); }));
  // The envelope must reach the server before the close.
  for (int i = 0; i < 5000 && server.Received().empty(); ++i) std::this_thread::sleep_for(1ms);
  socket.Close();
  auto closedFuture = closed.get_future();
  // 1000 is the WebSocket code for a normal closure.
  EXPECT_EQ(Wait(closedFuture), 1000);
  auto replyFuture = reply.get_future();
  // The waiting callback is still called, with a failed result, so a caller is not left without an
  // answer. If it never came, Wait would record its own failure.
  EXPECT_FALSE(Wait(replyFuture).Ok());
  EXPECT_FALSE(socket.IsConnected());
  // After the close, Rpc reports the refusal through its return value.
  EXPECT_FALSE(socket.Rpc("late_rpc", "{}", {}));
}

TEST_F(SocketTest, NoServerEndsInAnErrorAndAClose) {
  int port = 0;
  {
    // Borrows a port number from a server that ends with this block, so the connection below finds
    // nobody listening there.
    testing_support::FakeNakamaRealtime gone;
    port = gone.Port();
  }
  nakama::Socket socket(Options(port));
  std::promise<void> closed;
  // Atomic because the handler can run on a thread other than the test's.
  std::atomic<bool> errored{false};
  nakama::SocketHandlers handlers;
  handlers.error = [&](const std::string&) { errored = true; };
  handlers.closed = [&](const net::WebSocketClose&) { closed.set_value(); };
  // Connect returns true even with no server: it says that the attempt has started, and the
  // failure comes later through the handlers.
  ASSERT_TRUE(socket.Connect(*session, false, 5000ms, handlers));
  auto closedFuture = closed.get_future();
  Wait(closedFuture);
  // Read as soon as the close arrives, so the error has to be reported before the close.
  EXPECT_TRUE(errored);
  EXPECT_FALSE(socket.IsConnected());
}

}  // namespace
