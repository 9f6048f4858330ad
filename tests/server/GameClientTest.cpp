// The game's own client layer against gildmere-server: it signs in, calls the save functions,
// reads and writes storage and keeps a socket, as the game will against the real server.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "ServerProcess.h"
#include "nakama/Client.h"
#include "nakama/Socket.h"

namespace {

using nlohmann::json;
using servertest::ServerOptions;
using servertest::ServerProcess;
using namespace std::chrono_literals;

// The client answers on its worker threads; a test waits for one answer, bounded.
template <class T>
nakama::Result<T> Wait(const std::function<void(nakama::Client::Callback<T>)>& call) {
  // The callback owns a share of the promise because it may still run after Wait has given up; a
  // promise on this stack frame would be gone by then. The shared pointer also makes the lambda
  // copyable, which std::function requires.
  auto promise = std::make_shared<std::promise<nakama::Result<T>>>();
  auto future = promise->get_future();
  // set_value throws when called twice, so this relies on the client answering each call once.
  call([promise](const nakama::Result<T>& r) { promise->set_value(r); });
  // On a timeout the failure is recorded without ending the test, and the caller gets a failed
  // result it can check like any other.
  if (future.wait_for(10s) != std::future_status::ready) {
    ADD_FAILURE() << "no answer";
    return nakama::Result<T>::Failure({});
  }
  return future.get();
}

class GameClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.running()) << server_.output(); }
  nakama::ClientOptions Options() const {
    nakama::ClientOptions o;
    o.host = "127.0.0.1";
    o.port = server_.port();
    o.serverKey = ServerProcess::kServerKey;
    // The client's own 5 s limit ends before the 10 s in Wait, so a slow server shows up as an
    // error result with a message instead of "no answer".
    o.timeout = net::Timeout{5000};
    return o;
  }
  std::shared_ptr<nakama::Session> SignIn(nakama::Client& client, const std::string& device) {
    // The result type is named because it cannot be deduced from a lambda turned into a
    // std::function.
    auto r = Wait<std::shared_ptr<nakama::Session>>([&](auto done) {
      client.AuthenticateDevice(device, std::nullopt, true, {{"client_version", "1.072"}, {"os", "linux"}}, done);
    });
    EXPECT_TRUE(r.Ok()) << r.error.message;
    // ASSERT macros cannot be used in a function that returns a value, so a failed sign-in yields
    // null and each test asserts the session before using it.
    return r.Ok() ? *r.value : nullptr;
  }
  json Call(nakama::Client& client, const nakama::Session& s, const std::string& id, const json& request) {
    // The request goes out as JSON text and the payload comes back as text, so both ends are
    // converted here. A failed call is recorded and yields a null json.
    auto r = Wait<nakama::RpcResult>([&](auto done) { client.Rpc(s, id, request.dump(), done); });
    EXPECT_TRUE(r.Ok()) << id << ": " << r.error.message;
    return r.Ok() ? json::parse(r.value->payload) : json();
  }

  ServerProcess server_{ServerOptions{false, false, {}}};
};

TEST_F(GameClientTest, SignsInSyncsTheSaveAndUsesStorage) {
  nakama::Client client(Options());
  auto session = SignIn(client, "game-client-device-1");
  ASSERT_TRUE(session);
  // The fixture has its own server and this device has not signed in before, so the account must
  // be a new one.
  EXPECT_TRUE(session->Created());

  EXPECT_EQ(Call(client, *session, "check_user_data_status_rpc", json::object())["hasData"], false);
  const json save = {{"level", 7}, {"coin", 250}, {"castleName", "Ahu"}};
  const auto push = Call(client, *session, "update_user_data_rpc",
                         {{"data", save}, {"reason", "Initial data push for new user"}, {"lastSyncTime", -1}});
  EXPECT_EQ(push["success"], true);
  // Only coin differs from the save pushed above, 250 to 260, so the server must count one changed
  // field.
  const auto delta = Call(client, *session, "update_user_data_delta_rpc",
                          {{"delta", {{"changes", {{"coin", 260}}}}}, {"reason", "Auto-sync on data change"}});
  EXPECT_EQ(delta["changedFieldsCount"], 1);
  const auto fetched = Call(client, *session, "fetch_user_data_rpc", json::object());
  EXPECT_EQ(fetched["data"]["coin"], 260);
  // The fetched time must be the delta's, which shows that the delta and not only the full push
  // moved it.
  EXPECT_EQ(fetched["lastUpdateTime"], delta["updateTime"]);
  EXPECT_EQ(Call(client, *session, "get_game_data_rpc", json::object())["data"]["SaleOfferMap"].size(), 17u);

  auto acks = Wait<std::vector<nakama::StorageObjectAck>>([&](auto done) {
    client.WriteStorageObjects(*session, {{"client_info", "device_info", R"({"fcm_token":"t"})", "", 1, 1}}, done);
  });
  ASSERT_TRUE(acks.Ok()) << acks.error.message;
  auto objects = Wait<std::vector<nakama::StorageObject>>([&](auto done) {
    client.ReadStorageObjects(*session, {{"client_info", "device_info", session->UserId()}}, done);
  });
  ASSERT_TRUE(objects.Ok()) << objects.error.message;
  ASSERT_EQ(objects.value->size(), 1u);
  EXPECT_EQ(json::parse((*objects.value)[0].value)["fcm_token"], "t");
  // The version acknowledged by the write must be the one a later read returns, or a client could
  // not use it for a conditional write.
  EXPECT_EQ((*objects.value)[0].version, (*acks.value)[0].version);

  auto refreshed = Wait<std::shared_ptr<nakama::Session>>([&](auto done) { client.SessionRefresh(*session, {}, done); });
  ASSERT_TRUE(refreshed.Ok()) << refreshed.error.message;
  EXPECT_EQ((*refreshed.value)->UserId(), session->UserId());
  // The account is read with the refreshed session, so the new token is proven to work and to name
  // the same user. The result holds a pointer to a shared pointer, hence the two dereferences.
  auto account = Wait<nakama::Account>([&](auto done) { client.GetAccount(**refreshed.value, done); });
  ASSERT_TRUE(account.Ok()) << account.error.message;
  EXPECT_EQ(account.value->user.id, session->UserId());
  EXPECT_TRUE(account.value->custom_id.empty());

  auto health = Wait<nakama::Done>([&](auto done) { client.HealthCheck(done); });
  EXPECT_TRUE(health.Ok());
}

TEST_F(GameClientTest, ServerErrorsReachTheClientAsErrors) {
  nakama::Client client(Options());
  auto session = SignIn(client, "game-client-device-2");
  ASSERT_TRUE(session);
  auto missing = Wait<nakama::RpcResult>([&](auto done) { client.Rpc(*session, "no_such_rpc", "{}", done); });
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.error.httpStatus, 404);
  // 5 is the gRPC code for not found, which belongs to HTTP 404; the wrong key below gives 16,
  // unauthenticated, with 401.
  EXPECT_EQ(missing.error.code, 5);
  nakama::ClientOptions wrongKey = Options();
  // Only the key differs from the options that signed this device in above, so the refusal is due
  // to the key alone.
  wrongKey.serverKey = "not-the-key";
  nakama::Client other(wrongKey);
  auto refused = Wait<std::shared_ptr<nakama::Session>>([&](auto done) {
    other.AuthenticateDevice("game-client-device-2", std::nullopt, true, {}, done);
  });
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.error.httpStatus, 401);
  EXPECT_EQ(refused.error.code, 16);
}

TEST_F(GameClientTest, TheSocketConnectsCallsAFunctionAndCloses) {
  nakama::Client client(Options());
  auto session = SignIn(client, "game-client-device-3");
  ASSERT_TRUE(session);
  nakama::Socket socket(Options());
  std::promise<void> connected, closed;
  nakama::SocketHandlers handlers;
  handlers.connected = [&] { connected.set_value(); };
  handlers.closed = [&](const net::WebSocketClose&) { closed.set_value(); };
  ASSERT_TRUE(socket.Connect(*session, false, 5000ms, handlers));
  // A true return from Connect is not taken as an open socket; the function is called only after
  // the connected handler has run.
  ASSERT_EQ(connected.get_future().wait_for(10s), std::future_status::ready);
  auto answer = Wait<nakama::RpcResult>([&](auto done) { socket.Rpc("get_app_versions_rpc", "{}", done); });
  ASSERT_TRUE(answer.Ok()) << answer.error.message;
  EXPECT_EQ(json::parse(answer.value->payload)["data"]["current_version"], "1.072");
  socket.Close();
  // Waiting here checks that a close asked for by the client is reported to its handler as well.
  EXPECT_EQ(closed.get_future().wait_for(10s), std::future_status::ready);
}

}  // namespace
