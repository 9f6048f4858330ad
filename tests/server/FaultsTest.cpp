// Each fault switch of a server started with the test switch.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "ServerProcess.h"

namespace {

using nlohmann::json;
using servertest::ServerProcess;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

// Runs a server process per test, switches faults on in it with SetFaults, and checks what an HTTP
// or WebSocket client then sees. SetUp signs one device in before a fault is set, so the tests
// hold a token and an account the server accepts. A test hands over a JSON document of switches,
// sends ordinary requests, and compares status, body, timing or socket state. An empty document
// clears the switches, which TearDown also does after a test that left early on a fatal assertion.
class FaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, though TearDown still runs.
    ASSERT_TRUE(server_.running()) << server_.output();
    user_ = server_.SignIn("fault-device-0001");
  }
  void TearDown() override { server_.SetFaults(json::object()); }

  // A socket connection as the game opens it; throws when the handshake is refused.
  std::unique_ptr<websocket::stream<asio::ip::tcp::socket>> OpenSocket() {
    auto ws = std::make_unique<websocket::stream<asio::ip::tcp::socket>>(ioc_);
    asio::ip::tcp::resolver resolver(ioc_);
    asio::connect(ws->next_layer(), resolver.resolve("127.0.0.1", std::to_string(server_.port())));
    // The token is put into the query string unescaped, so it must hold only characters a URL
    // query allows.
    ws->handshake("127.0.0.1", "/ws?lang=en&status=false&token=" + user_.token);
    return ws;
  }
  // Sends one message and takes the next one that arrives as its answer, so nothing else may be
  // waiting on the socket. Without an error code argument, a failed write or read throws.
  static json Exchange(websocket::stream<asio::ip::tcp::socket>& ws, const json& envelope) {
    ws.write(asio::buffer(envelope.dump()));
    beast::flat_buffer buffer;
    ws.read(buffer);
    return json::parse(beast::buffers_to_string(buffer.data()));
  }

  ServerProcess server_;
  ServerProcess::SignedIn user_;
  asio::io_context ioc_;
};

TEST_F(FaultsTest, ADelayHoldsTheAnswerPastTheClientsLimit) {
  // The 1500 ms delay lies between the two client limits: the 500 ms client gives up, the 10 s
  // client waits it out.
  server_.SetFaults({{"delay_ms", {{"rpc:get_app_versions_rpc", 1500}}}});
  auto impatient = server_.Client(std::chrono::milliseconds(500));
  EXPECT_FALSE(impatient.Post("/v2/rpc/get_app_versions_rpc", ServerProcess::Bearer(user_.token), "\"{}\"", "application/json"));
  const auto start = std::chrono::steady_clock::now();
  auto patient = server_.Client(std::chrono::seconds(10));
  auto res = patient.Post("/v2/rpc/get_app_versions_rpc", ServerProcess::Bearer(user_.token), "\"{}\"", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  // Other functions are not held.
  auto quick = server_.Client(std::chrono::milliseconds(1000));
  // The 1000 ms limit is below the 1500 ms delay, so this call would fail if the hold applied to
  // it too.
  EXPECT_TRUE(quick.Post("/v2/rpc/get_game_data_version_rpc", ServerProcess::Bearer(user_.token), "\"{}\"", "application/json"));
}

TEST_F(FaultsTest, ACountedDelayHoldsOnlyThatManyCalls) {
  server_.SetFaults({{"delay_ms", {{"rpc:get_app_versions_rpc", 1500}}}, {"delay_count", {{"rpc:get_app_versions_rpc", 1}}}});
  auto impatient = server_.Client(std::chrono::milliseconds(500));
  // This call uses up the single counted delay even though its client leaves after 500 ms.
  EXPECT_FALSE(impatient.Post("/v2/rpc/get_app_versions_rpc", ServerProcess::Bearer(user_.token), "\"{}\"", "application/json"));
  EXPECT_TRUE(impatient.Post("/v2/rpc/get_app_versions_rpc", ServerProcess::Bearer(user_.token), "\"{}\"", "application/json"))
      << "the second call is answered at once";
}

TEST_F(FaultsTest, ADelayedSignInIsHeldToo) {
  server_.SetFaults({{"delay_ms", {{"auth", 400}}}});
  auto impatient = server_.Client(std::chrono::milliseconds(150));
  EXPECT_FALSE(impatient.Post("/v2/account/authenticate/device", ServerProcess::ServerKeyAuth(),
                              R"({"id":"fault-device-0001"})", "application/json"));
}

TEST_F(FaultsTest, TheServerClosesOpenSockets) {
  auto ws = OpenSocket();
  // The pong proves the socket was live, so the read error below comes from the closing.
  EXPECT_TRUE(Exchange(*ws, {{"cid", "1"}, {"ping", json::object()}}).contains("pong"));
  server_.CloseSockets();
  beast::flat_buffer buffer;
  beast::error_code ec;
  ws->read(buffer, ec);
  EXPECT_TRUE(ec) << "the socket stayed open";
}

TEST_F(FaultsTest, TheServerClosesASocketAsSoonAsItConnects) {
  server_.SetFaults({{"close_socket_on_connect", true}});
  // OpenSocket throws on a refused handshake, so the switch has to act after the upgrade, not in
  // place of it.
  auto ws = OpenSocket();
  beast::flat_buffer buffer;
  beast::error_code ec;
  ws->read(buffer, ec);
  // Beast reports closed only after a close frame; a dropped TCP connection gives another error.
  EXPECT_EQ(ec, websocket::error::closed);
}

TEST_F(FaultsTest, ConnectionsAreRefusedUntilTheSwitchIsCleared) {
  server_.SetFaults({{"refuse_connect", true}});
  auto res = server_.Client().Get("/healthcheck");
  ASSERT_FALSE(res);
  EXPECT_EQ(res.error(), httplib::Error::Connection);
  // This has to reach the server while the health request above cannot connect, so the switch must
  // not block the control path.
  server_.SetFaults(json::object());
  auto back = server_.Client().Get("/healthcheck");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->status, 200);
}

TEST_F(FaultsTest, TheHealthEndpointAnswersTheStatusSet) {
  // 204 answers without a body.
  for (int status : {503, 500, 404, 204, 301}) {
    server_.SetFaults({{"health_status", status}});
    auto res = server_.Client().Get("/healthcheck");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, status);
  }
}

TEST_F(FaultsTest, SignInAndRefreshAreRefusedWithTheTextSet) {
  struct Case {
    const char* message;
    int code;
    int status;
  } cases[] = {{"User account banned.", 7, 403}, {"user_not_allowed", 7, 403}, {"update_required", 9, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Only text and code are set. The server derives the HTTP status from the code: 7 (permission
    // denied) gives 403, 9 (failed precondition) gives 400.
    server_.SetFaults({{"auth_error", c.message}, {"auth_error_code", c.code}});
    auto client = server_.Client();
    // Both requests carry a known device and the refresh token from SetUp, so the refusal can only
    // come from the switch.
    for (const auto& [path, body] : {std::pair{"/v2/account/authenticate/device", json{{"id", "fault-device-0001"}}},
                                     std::pair{"/v2/account/session/refresh", json{{"token", user_.refreshToken}}}}) {
      auto res = client.Post(path, ServerProcess::ServerKeyAuth(), body.dump(), "application/json");
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, c.status);
      const auto answer = json::parse(res->body);
      EXPECT_EQ(answer["message"], c.message);
      EXPECT_EQ(answer["error"], c.message);
      EXPECT_EQ(answer["code"], c.code);
    }
  }
}

TEST_F(FaultsTest, FunctionsAnswerTheErrorCodesSet) {
  // nlohmann builds an object only when each element is a pair starting with a string, so the
  // codes become an object and the two purchase ids an array.
  server_.SetFaults({{"rpc_error_codes", {{"check_user_data_status_rpc", 4}, {"update_user_data_rpc", 10}}},
                     {"pending_purchases", {"t1", "t2"}}});
  const auto status = server_.Rpc(user_.token, "check_user_data_status_rpc");
  EXPECT_EQ(status["success"], false);
  EXPECT_EQ(status["error"]["code"], 4);
  const auto update = server_.Rpc(user_.token, "update_user_data_rpc", {{"data", {{"coin", 1}}}, {"reason", "x"}});
  EXPECT_EQ(update["error"]["code"], 10);
  // The message joins the ids of the pending_purchases switch with commas, while the field below
  // carries them as an array.
  EXPECT_EQ(update["error"]["message"], "pending_purchases:t1,t2");
  EXPECT_EQ(update["pending_purchases"], json({"t1", "t2"}));
  // The save itself was not touched.
  server_.SetFaults(json::object());
  EXPECT_EQ(server_.Rpc(user_.token, "check_user_data_status_rpc")["hasData"], false);
}

TEST_F(FaultsTest, FunctionsAnswerNullOrTextThatIsNotJson) {
  server_.SetFaults({{"rpc_payloads", {{"get_game_data_rpc", "null"}, {"get_product_inventory_rpc", "<html>oops"}}}});
  EXPECT_EQ(server_.RpcText(user_.token, "get_game_data_rpc", json::object()), "null");
  EXPECT_EQ(server_.RpcText(user_.token, "get_product_inventory_rpc", json::object()), "<html>oops");
  // Over the socket as well.
  auto ws = OpenSocket();
  // The payload travels as a string inside the envelope, so the answer holds the text "null" and
  // not a JSON null.
  const auto reply = Exchange(*ws, {{"cid", "7"}, {"rpc", {{"id", "get_game_data_rpc"}, {"payload", "{}"}}}});
  EXPECT_EQ(reply["cid"], "7");
  EXPECT_EQ(reply["rpc"]["payload"], "null");
}

TEST_F(FaultsTest, ABadFaultDocumentIsRefusedAndChangesNothing) {
  server_.SetFaults({{"health_status", 503}});
  // The unknown key has to fail the whole document; the 503 set before it must still be answered
  // afterwards.
  EXPECT_THROW(server_.SetFaults({{"health_stauts", 500}}), std::runtime_error);
  EXPECT_EQ(server_.Client().Get("/healthcheck")->status, 503);
}

TEST_F(FaultsTest, TheSocketRefusesABadTokenAndAnswersUnknownMessagesWithAnError) {
  asio::ip::tcp::resolver resolver(ioc_);
  websocket::stream<asio::ip::tcp::socket> bad(ioc_);
  asio::connect(bad.next_layer(), resolver.resolve("127.0.0.1", std::to_string(server_.port())));
  beast::error_code ec;
  bad.handshake("127.0.0.1", "/ws?token=nonsense", ec);
  EXPECT_TRUE(ec);
  auto ws = OpenSocket();
  EXPECT_TRUE(Exchange(*ws, {{"cid", "2"}, {"match_join", json::object()}}).contains("error"));
  // Written directly because Exchange would dump the text as a quoted JSON string, which is valid
  // JSON.
  ws->write(asio::buffer(std::string("not json")));
  beast::flat_buffer buffer;
  ws->read(buffer);
  EXPECT_TRUE(json::parse(beast::buffers_to_string(buffer.data())).contains("error"));
  // A pong on the same socket shows that neither refused message closed it.
  EXPECT_TRUE(Exchange(*ws, {{"cid", "3"}, {"ping", json::object()}}).contains("pong"));
}

}  // namespace
