// The HTTP API client against a recording stand-in server on loopback: the exact requests it
// sends and how it reads answers and errors.
#include "nakama/Client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <nlohmann/json.hpp>

#include "support/FakeNakamaServer.h"

namespace {

using json = nlohmann::json;
using testing_support::CannedAnswer;
using testing_support::MakeSessionToken;

// Waits for a worker's callback (real I/O on loopback; bounded).
template <class T>
class Awaited {
 public:
  // The returned function keeps a pointer to this object, so the object must still exist when the
  // answer arrives. It may be called once only: setting a promise twice throws.
  nakama::Client::Callback<T> Callback() {
    return [this](const nakama::Result<T>& r) { promise_.set_value(r); };
  }
  // Call once per object, since a promise gives out its future a single time. The result is handed
  // over from the client's thread to the test's.
  nakama::Result<T> Get() {
    auto future = promise_.get_future();
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "no answer";
      // After a timeout the caller still gets a failed result, so the test ends with ordinary
      // failures instead of hanging.
      return nakama::Result<T>::Failure({});
    }
    return future.get();
  }

 private:
  std::promise<nakama::Result<T>> promise_;
};

// The tests share one pattern: give the server an answer for a method and path, build a client on
// its port, start a call with an Awaited callback, wait for the result, then inspect the requests
// the server recorded. Both directions are checked this way, what goes out and how the answer is
// read.
class ClientTest : public ::testing::Test {
 protected:
  nakama::ClientOptions Options() const {
    nakama::ClientOptions options;
    options.host = "127.0.0.1";
    options.port = server.Port();
    options.serverKey = "defaultkey";
    return options;
  }
  // Makes a session without any request, so the server's record holds only the call under test.
  // The two tokens differ in their expiry by one second, which makes them different strings and
  // shows which of them was sent.
  std::shared_ptr<nakama::Session> SignedIn() {
    return nakama::Session::Restore(MakeSessionToken({{"uid", "u1"}, {"exp", 4000000000}}),
                                    MakeSessionToken({{"uid", "u1"}, {"exp", 4000000001}}));
  }
  // A sign-in answer as the server would give it. The refresh token has its own expiry, 4100000000
  // against 4000000000, so a client that read the wrong token would be noticed.
  json SessionAnswer(bool created) const {
    return {{"created", created},
            {"token", MakeSessionToken({{"uid", "u1"}, {"usn", "player"}, {"exp", 4000000000}})},
            {"refresh_token", MakeSessionToken({{"uid", "u1"}, {"exp", 4100000000}})}};
  }

  // New for each test, so the recorded requests are that test's own, and it outlives the clients
  // made in the test bodies.
  testing_support::FakeNakamaHttp server;
};

TEST_F(ClientTest, DeviceSignInSendsTheServerKeyAsBasicAndTheDeviceAsBody) {
  // The key is the method and the path without the query string.
  server.Answer("POST /v2/account/authenticate/device", {200, SessionAnswer(true).dump()});
  nakama::Client client(Options());
  Awaited<std::shared_ptr<nakama::Session>> done;
  client.AuthenticateDevice("device-1", std::string("Shirin"), true, {{"client_version", "1.072"}}, done.Callback());
  auto result = done.Get();
  ASSERT_TRUE(result.Ok()) << result.error.message;
  EXPECT_TRUE((*result.value)->Created());
  EXPECT_EQ((*result.value)->Username(), "player");
  EXPECT_EQ((*result.value)->RefreshExpireTime(), 4100000000);

  // Read after Get has returned, when the request has certainly reached the server.
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/v2/account/authenticate/device");
  // Whether to create the account and the wanted username travel in the query; the device id and
  // the variables go in the body.
  EXPECT_EQ(seen[0].query.at("create"), "true");
  EXPECT_EQ(seen[0].query.at("username"), "Shirin");
  // There is no session yet, so the server key takes the place of a bearer token.
  EXPECT_EQ(seen[0].authorization, "Basic ZGVmYXVsdGtleTo=");
  EXPECT_EQ(seen[0].contentType, "application/json");
  // Compared as parsed JSON, so the order of the fields does not matter.
  EXPECT_EQ(json::parse(seen[0].body), (json{{"id", "device-1"}, {"vars", {{"client_version", "1.072"}}}}));
}

TEST_F(ClientTest, DeviceSignInWithoutAUsernameLeavesItOut) {
  server.Answer("POST /v2/account/authenticate/device", {200, SessionAnswer(false).dump()});
  nakama::Client client(Options());
  Awaited<std::shared_ptr<nakama::Session>> done;
  client.AuthenticateDevice("device-1", std::nullopt, false, {}, done.Callback());
  ASSERT_TRUE(done.Get().Ok());
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  // A missing username must not be sent as an empty one. The create flag, in contrast, is sent
  // even when false.
  EXPECT_EQ(seen[0].query.count("username"), 0u);
  EXPECT_EQ(seen[0].query.at("create"), "false");
}

TEST_F(ClientTest, ServerErrorsComeBackAsErrorsWithTheirCodeAndMessage) {
  server.Answer("POST /v2/account/authenticate/device",
                {401, R"({"error":"User account banned.","code":7,"message":"User account banned."})"});
  nakama::Client client(Options());
  Awaited<std::shared_ptr<nakama::Session>> done;
  client.AuthenticateDevice("device-1", std::nullopt, true, {}, done.Callback());
  auto result = done.Get();
  EXPECT_FALSE(result.Ok());
  // The HTTP status and the code in the body are kept apart, so callers can tell 401 from the
  // API's own 7.
  EXPECT_EQ(result.error.httpStatus, 401);
  EXPECT_EQ(result.error.code, 7);
  EXPECT_EQ(result.error.message, "User account banned.");
}

TEST_F(ClientTest, AnAnswerWithoutAReadableTokenIsAnError) {
  // The status is 200, so only the unreadable token can make this fail: a sign-in without a usable
  // session does not count as success.
  server.Answer("POST /v2/account/authenticate/device", {200, R"({"token":"nope"})"});
  nakama::Client client(Options());
  Awaited<std::shared_ptr<nakama::Session>> done;
  client.AuthenticateDevice("device-1", std::nullopt, true, {}, done.Callback());
  EXPECT_FALSE(done.Get().Ok());
}

TEST_F(ClientTest, RefreshSendsTheRefreshTokenWithBasicCredentials) {
  json answer = SessionAnswer(false);
  // The answer now carries a new session token only.
  answer.erase("refresh_token");
  server.Answer("POST /v2/account/session/refresh", {200, answer.dump()});
  nakama::Client client(Options());
  auto session = SignedIn();
  Awaited<std::shared_ptr<nakama::Session>> done;
  client.SessionRefresh(*session, {{"os", "Linux"}}, done.Callback());
  auto result = done.Get();
  ASSERT_TRUE(result.Ok());
  // A refresh answer without a new refresh token keeps the old one.
  EXPECT_EQ((*result.value)->RefreshToken(), session->RefreshToken());
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  // Refreshing does not use the session token as credentials. The refresh token goes in the body
  // and the server key identifies the client.
  EXPECT_EQ(seen[0].authorization, "Basic ZGVmYXVsdGtleTo=");
  EXPECT_EQ(json::parse(seen[0].body), (json{{"token", session->RefreshToken()}, {"vars", {{"os", "Linux"}}}}));
}

TEST_F(ClientTest, AccountIsReadWithTheBearerSession) {
  server.Answer("GET /v2/account",
                {200, R"({"user":{"id":"u1","username":"player","display_name":"Shirin","metadata":"{\"a\":1}"},
                        "wallet":"{}","custom_id":"qemra-5","devices":[{"id":"device-1"}]})"});
  nakama::Client client(Options());
  auto session = SignedIn();
  Awaited<nakama::Account> done;
  client.GetAccount(*session, done.Callback());
  auto result = done.Get();
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.value->user.display_name, "Shirin");
  // Metadata is JSON packed in a string. Reading removes one level of escaping and leaves the
  // content as text, without parsing it further.
  EXPECT_EQ(result.value->user.metadata, R"({"a":1})");
  EXPECT_EQ(result.value->custom_id, "qemra-5");
  ASSERT_EQ(result.value->devices.size(), 1u);
  EXPECT_EQ(result.value->devices[0].id, "device-1");
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  // From here on the user's session token replaces the server key in the header.
  EXPECT_EQ(seen[0].authorization, "Bearer " + session->AuthToken());
}

TEST_F(ClientTest, ServerFunctionCallsSendThePayloadAsAJsonStringAndReadItBack) {
  server.Answer("POST /v2/rpc/get_app_versions_rpc", {200, R"({"id":"get_app_versions_rpc","payload":"{\"success\":true}"})"});
  nakama::Client client(Options());
  auto session = SignedIn();
  Awaited<nakama::RpcResult> done;
  client.Rpc(*session, "get_app_versions_rpc", R"({"a":"b"})", done.Callback());
  auto result = done.Get();
  ASSERT_TRUE(result.Ok());
  // The payload comes back as the plain text the function produced, with the envelope and its
  // escaping removed.
  EXPECT_EQ(result.value->payload, R"({"success":true})");
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/v2/rpc/get_app_versions_rpc");
  EXPECT_EQ(seen[0].authorization, "Bearer " + session->AuthToken());
  // Compared as raw text because the form matters: the whole payload is sent as one JSON string,
  // so {"a":"b"} goes out in quotes with its inner quotes escaped.
  EXPECT_EQ(seen[0].body, R"("{\"a\":\"b\"}")");
}

TEST_F(ClientTest, AnUnknownServerFunctionIsAnErrorNotAPayload) {
  nakama::Client client(Options());
  Awaited<nakama::RpcResult> done;
  // No answer was registered for this function, so the server replies with 404 and code 5. The
  // session pointer is a temporary that is gone after this statement, so the client may not keep a
  // bare reference to the session for its worker.
  client.Rpc(*SignedIn(), "nope_rpc", "{}", done.Callback());
  auto result = done.Get();
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.error.httpStatus, 404);
  EXPECT_EQ(result.error.code, 5);
}

TEST_F(ClientTest, StorageReadsAskForTheObjectIdsAndReadTheObjects) {
  server.Answer("POST /v2/storage",
                {200, R"({"objects":[{"collection":"client_info","key":"device_info","user_id":"u1",
                        "value":"{\"FCM\":\"t\"}","version":"v1","permission_read":1,"permission_write":1,
                        "create_time":"2024-05-01T12:30:00Z","update_time":"2024-05-01T14:30:05.250+02:00"}]})"});
  nakama::Client client(Options());
  Awaited<std::vector<nakama::StorageObject>> done;
  // Each id names collection, key and owner, in the order of the fields in the request body.
  client.ReadStorageObjects(*SignedIn(), {{"client_info", "device_info", "u1"}}, done.Callback());
  auto result = done.Get();
  ASSERT_TRUE(result.Ok());
  ASSERT_EQ(result.value->size(), 1u);
  // The stored value is text that happens to be JSON, and it is handed on unparsed.
  EXPECT_EQ((*result.value)[0].value, R"({"FCM":"t"})");
  EXPECT_EQ((*result.value)[0].version, "v1");
  EXPECT_EQ((*result.value)[0].permissionRead, 1);
  EXPECT_EQ((*result.value)[0].createTime, 1714566600) << "RFC 3339 times read as Unix seconds";
  // 14:30:05.250 at +02:00 is 12:30:05.250 UTC, five seconds after the creation time; the fraction
  // is dropped.
  EXPECT_EQ((*result.value)[0].updateTime, 1714566605);
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(json::parse(seen[0].body),
            json::parse(R"({"object_ids":[{"collection":"client_info","key":"device_info","user_id":"u1"}]})"));
}

TEST_F(ClientTest, StorageWritesPutTheObjectsWithTheirPermissions) {
  server.Answer("PUT /v2/storage", {200, R"({"acks":[{"collection":"inventory","key":"profile_collection","version":"v2","user_id":"u1"}]})"});
  nakama::Client client(Options());
  Awaited<std::vector<nakama::StorageObjectAck>> done;
  // Only collection, key and value are set. The permissions of 1 in the expected body are the
  // defaults of this type, and no version is sent.
  nakama::WriteStorageObject object;
  object.collection = "inventory";
  object.key = "profile_collection";
  object.value = R"({"avatars":[]})";
  client.WriteStorageObjects(*SignedIn(), {object}, done.Callback());
  auto result = done.Get();
  ASSERT_TRUE(result.Ok());
  ASSERT_EQ(result.value->size(), 1u);
  EXPECT_EQ((*result.value)[0].version, "v2");
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "PUT");
  EXPECT_EQ(json::parse(seen[0].body),
            json::parse(R"({"objects":[{"collection":"inventory","key":"profile_collection",
                           "value":"{\"avatars\":[]}","permission_read":1,"permission_write":1}]})"));
}

TEST_F(ClientTest, TournamentRecordsAreAGetNamingTheOwnersOneByOne) {
  // The name contains a space, which cannot stand as it is in a request line, so the client has to
  // encode it. The server matches and records the decoded path.
  server.Answer("GET /v2/tournament/weekly cup",
                {200, R"({"records":[{"leaderboard_id":"weekly cup","owner_id":"u2","username":"Roya","score":"1200",
                        "subscore":"3","num_score":2,"rank":"1","max_num_score":5}],
                        "owner_records":[{"leaderboard_id":"weekly cup","owner_id":"u1","score":"40","rank":"7"}],
                        "next_cursor":"abc","rank_count":"9"})"});
  nakama::Client client(Options());
  auto session = SignedIn();
  Awaited<nakama::TournamentRecordList> done;
  // Asks for two owners with a limit of 1; the last number is the expiry.
  client.ListTournamentRecords(*session, "weekly cup", {"u1", "u3"}, 1, 1700000000, "", done.Callback());
  auto result = done.Get();
  ASSERT_TRUE(result.Ok()) << result.error.message;
  ASSERT_EQ(result.value->records.size(), 1u);
  EXPECT_EQ(result.value->records[0].owner_id, "u2");
  // Scores and ranks arrive as strings and stay strings, while the counts of submissions are
  // numbers.
  EXPECT_EQ(result.value->records[0].score, "1200");
  EXPECT_EQ(result.value->records[0].num_score, 2);
  EXPECT_EQ(result.value->records[0].max_num_score, 5);
  // One owner of the two has a record here, so this list may be shorter than the list of owners
  // asked for.
  ASSERT_EQ(result.value->owner_records.size(), 1u);
  EXPECT_EQ(result.value->owner_records[0].owner_id, "u1");
  EXPECT_EQ(result.value->owner_records[0].rank, "7");
  EXPECT_EQ(result.value->next_cursor, "abc");
  EXPECT_EQ(result.value->rank_count, "9");

  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].path, "/v2/tournament/weekly cup");
  EXPECT_EQ(seen[0].authorization, "Bearer " + session->AuthToken());
  const std::vector<std::pair<std::string, std::string>> query{
      {"expiry", "1700000000"}, {"limit", "1"}, {"owner_ids", "u1"}, {"owner_ids", "u3"}};
  // Compared as a list of pairs because owner_ids occurs once for each owner, which a map with
  // single keys could not show.
  EXPECT_EQ(seen[0].params, query);
}

TEST_F(ClientTest, TournamentRecordsMayLeaveOutTheirEmptyLists) {
  server.Answer("GET /v2/tournament/t1", {200, "{}"});
  nakama::Client client(Options());
  Awaited<nakama::TournamentRecordList> done;
  // Limit and expiry are absent, so neither may appear in the query, not even as 0.
  client.ListTournamentRecords(*SignedIn(), "t1", {"u1"}, std::nullopt, std::nullopt, "", done.Callback());
  auto result = done.Get();
  ASSERT_TRUE(result.Ok()) << result.error.message;
  // A list missing from the answer is read as empty and is not an error.
  EXPECT_TRUE(result.value->records.empty());
  EXPECT_TRUE(result.value->owner_records.empty());
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].params, (std::vector<std::pair<std::string, std::string>>{{"owner_ids", "u1"}}));
}

TEST_F(ClientTest, TournamentRecordsOfAnotherShapeAreAnError) {
  // All three are valid JSON with status 200 but the wrong shape: an object where a list belongs,
  // a list of strings in place of records, and a list at the top level. Each must end as an error
  // result rather than an exception lost on the worker.
  for (const char* body : {R"({"owner_records":{"owner_id":"u1"}})", R"({"records":["u1"]})", "[]"}) {
    server.Answer("GET /v2/tournament/t1", {200, body});
    nakama::Client client(Options());
    // Made anew for each body, since one Awaited can take only one answer.
    Awaited<nakama::TournamentRecordList> done;
    client.ListTournamentRecords(*SignedIn(), "t1", {"u1"}, 1, std::nullopt, "", done.Callback());
    auto result = done.Get();
    EXPECT_FALSE(result.Ok()) << body;
    EXPECT_FALSE(result.error.message.empty()) << body;
  }
}

TEST_F(ClientTest, HealthCheckIsAGetOfItsAddress) {
  // The address can be built without a client, from scheme, host and port alone.
  EXPECT_EQ(nakama::Client::HealthCheckUrl("https", "game.example", 7350), "https://game.example:7350/healthcheck");
  server.Answer("GET /healthcheck", {200, "{}"});
  nakama::Client client(Options());
  Awaited<nakama::Done> done;
  client.HealthCheck(done.Callback());
  EXPECT_TRUE(done.Get().Ok());
  ASSERT_EQ(server.Seen().size(), 1u);
  EXPECT_EQ(server.Seen()[0].path, "/healthcheck");
}

TEST_F(ClientTest, NoServerIsAnErrorWithoutStatus) {
  nakama::ClientOptions options = Options();
  {
    // A port that was just free.
    testing_support::FakeNakamaHttp gone;
    // The number must be read while this server exists. It closes at the end of the block, after
    // which nothing listens on the port.
    options.port = gone.Port();
  }
  nakama::Client client(options);
  Awaited<nakama::Done> done;
  client.HealthCheck(done.Callback());
  auto result = done.Get();
  EXPECT_FALSE(result.Ok());
  // Status 0 means that no HTTP answer came at all, which separates a failed connection from an
  // error sent by the server.
  EXPECT_EQ(result.error.httpStatus, 0);
  EXPECT_FALSE(result.error.message.empty());
}

}  // namespace
