// The HTTP API against a running gildmere-server: bad input is refused with the game server's
// error shape and status, and nothing is written.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <fstream>

#include "ServerProcess.h"
#include "SessionToken.h"

namespace {

using nlohmann::json;
using servertest::ServerOptions;
using servertest::ServerProcess;

// Runs requests against a live server and checks the status, the JSON answer and what was stored.
// The ApiServerTest cases share one server process and its data, so they use separate device ids
// and collections to stay independent. Most sign in first, then send requests with that user's
// token. Refusals go through ExpectError, which wants an answer, the status, and an object with
// the right code and a message; its assertions end only the helper, not the calling test. The
// ServerStart cases launch processes of their own, and the last test speaks HTTP over a plain
// socket.
void ExpectError(const httplib::Result& res, int status, int code) {
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, status) << res->body;
  const auto body = json::parse(res->body, nullptr, false);
  ASSERT_TRUE(body.is_object()) << res->body;
  EXPECT_EQ(body.value("code", -1), code) << res->body;
  EXPECT_FALSE(body.value("message", std::string()).empty()) << res->body;
}

class ApiServerTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so whatever one test stores is still there for
  // the next.
  static void SetUpTestSuite() {
    // The 4096-byte limit is low enough for the oversized row to pass it with 8002 bytes, yet
    // leaves room for the body of about 2000 characters in the Expect test.
    server_ = new ServerProcess(ServerOptions{true, true, {"--max-request-bytes", "4096"}});
    ASSERT_TRUE(server_->running()) << server_->output();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // Static because the framework builds a new fixture object for each test, while the server has
  // to outlive them.
  static ServerProcess* server_;
};
ServerProcess* ApiServerTest::server_ = nullptr;

// One request that must be refused, with the credentials to send and the answer to expect.
struct BadRequest {
  const char* name;
  const char* method;
  const char* path;
  enum Auth { None, ServerKey, WrongServerKey, Session, ForgedSession, ExpiredSession } auth;
  std::string body;
  int status;
  // The code stands in the JSON body, apart from the HTTP status. In this table 400 goes with 3,
  // 401 with 16 and 404 with 5.
  int code;
};

// Makes a session token with a chosen key and lifetime. The issue time lies 100 s back so that an
// expiresIn of -1 still gives a token that expired after it was issued, 99 s later.
std::string SignedWith(const std::string& key, const std::string& userId, int64_t expiresIn) {
  gmserver::TokenClaims c;
  c.userId = userId;
  c.tokenId = "t";
  c.issuedAt = std::time(nullptr) - 100;
  c.expiresAt = std::time(nullptr) + expiresIn;
  return gmserver::SessionToken::Sign(c, key);
}

TEST_F(ApiServerTest, BadRequestsAreRefusedWithTheErrorShapeAndStatus) {
  // A real user is needed so that the forged token is wrong in its key alone and the expired one
  // in its time alone.
  const auto user = server_->SignIn("bad-input-device-1");
  std::string sessionKey;
  // The server's own signing key, read from its data folder, lets the test sign tokens that the
  // server will recognise.
  std::ifstream(server_->dataDir() / "session.key") >> sessionKey;
  // Each row is meant to break one rule and keep the others. The refresh row sends a valid session
  // token, which must not pass for a refresh token, and the storage value "[1]" is good JSON but
  // an array, not an object.
  const BadRequest cases[] = {
      {"malformed JSON sign-in", "POST", "/v2/account/authenticate/device", BadRequest::ServerKey, "{\"id\":", 400, 3},
      {"sign-in without server key", "POST", "/v2/account/authenticate/device", BadRequest::None, "{\"id\":\"device-abcdefghij\"}", 401, 16},
      {"sign-in with wrong server key", "POST", "/v2/account/authenticate/device", BadRequest::WrongServerKey, "{\"id\":\"device-abcdefghij\"}", 401, 16},
      {"device id too short", "POST", "/v2/account/authenticate/device", BadRequest::ServerKey, "{\"id\":\"short\"}", 400, 3},
      {"unknown function", "POST", "/v2/rpc/no_such_function_rpc", BadRequest::Session, "\"{}\"", 404, 5},
      {"function payload not a JSON string", "POST", "/v2/rpc/check_user_data_status_rpc", BadRequest::Session, "{\"a\":1}", 400, 3},
      {"function call without credentials", "POST", "/v2/rpc/check_user_data_status_rpc", BadRequest::None, "\"{}\"", 401, 16},
      {"account without token", "GET", "/v2/account", BadRequest::None, "", 401, 16},
      {"token signed with another key", "GET", "/v2/account", BadRequest::ForgedSession, "", 401, 16},
      {"expired token", "GET", "/v2/account", BadRequest::ExpiredSession, "", 401, 16},
      {"refresh with a session token", "POST", "/v2/account/session/refresh", BadRequest::ServerKey, json{{"token", user.token}}.dump(), 401, 16},
      {"storage value not an object", "PUT", "/v2/storage", BadRequest::Session, R"({"objects":[{"collection":"c","key":"k","value":"[1]"}]})", 400, 3},
      {"storage write without key", "PUT", "/v2/storage", BadRequest::Session, R"({"objects":[{"collection":"c","value":"{}"}]})", 400, 3},
      {"storage bad write permission", "PUT", "/v2/storage", BadRequest::Session, R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_write":3}]})", 400, 3},
      {"storage list limit out of range", "GET", "/v2/storage/c?limit=500", BadRequest::Session, "", 400, 3},
      {"oversized body", "POST", "/v2/rpc/update_user_data_rpc", BadRequest::Session, "\"" + std::string(8000, 'x') + "\"", 400, 3},
      {"unknown path", "GET", "/v2/nothing", BadRequest::Session, "", 404, 5},
  };
  for (const auto& c : cases) {
    // Names the row in any failure message, since all rows share the same assertions.
    SCOPED_TRACE(c.name);
    httplib::Headers headers;
    switch (c.auth) {
      case BadRequest::None: break;
      case BadRequest::ServerKey: headers = ServerProcess::ServerKeyAuth(); break;
      case BadRequest::WrongServerKey: headers = {{"Authorization", "Basic " + ServerProcess::Base64("nope:")}}; break;
      case BadRequest::Session: headers = ServerProcess::Bearer(user.token); break;
      case BadRequest::ForgedSession: headers = ServerProcess::Bearer(SignedWith("another-key", user.userId, 600)); break;
      case BadRequest::ExpiredSession: headers = ServerProcess::Bearer(SignedWith(sessionKey, user.userId, -1)); break;
    }
    auto client = server_->Client();
    // Copied into a string so that the comparisons below compare text and not pointers.
    const std::string method = c.method;
    httplib::Result res = method == "GET"   ? client.Get(c.path, headers)
                          : method == "PUT" ? client.Put(c.path, headers, c.body, "application/json")
                                            : client.Post(c.path, headers, c.body, "application/json");
    ExpectError(res, c.status, c.code);
  }
  // The server still answers after all of them.
  EXPECT_EQ(server_->Rpc(user.token, "check_user_data_status_rpc")["success"], true);
}

// The counterpart of the expired row above: the same signing helper and key with 600 s left is
// accepted, so that refusal comes from the expiry and not from how the token was built.
TEST_F(ApiServerTest, AValidTokenWithTheServersKeyIsAccepted) {
  const auto user = server_->SignIn("token-device-0001");
  std::string sessionKey;
  std::ifstream(server_->dataDir() / "session.key") >> sessionKey;
  auto res = server_->Client().Get("/v2/account", ServerProcess::Bearer(SignedWith(sessionKey, user.userId, 600)));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(ApiServerTest, WriteNamingAnotherUsersObjectRefusesTheBatchAndWritesNothing) {
  const auto owner = server_->SignIn("owner-device-0001");
  const auto other = server_->SignIn("other-device-0001");
  auto c = server_->Client();
  // In these brace lists a group made up wholly of name and value pairs becomes an object and any
  // other group an array, so "objects" is an array of one object. The value is itself a string
  // holding JSON text.
  const json own = {{"objects", {{{"collection", "notes"}, {"key", "note"}, {"value", R"({"avatars":{"1":true}})"}}}}};
  ASSERT_EQ(c.Put("/v2/storage", ServerProcess::Bearer(owner.token), own.dump(), "application/json")->status, 200);

  // The permitted object comes first on purpose. A server that wrote objects as it went through
  // the batch would have stored it before reaching the one that names another user.
  const json attack = {{"objects",
                        {{{"collection", "mine"}, {"key", "k"}, {"value", R"({"x":1})"}},
                         {{"collection", "notes"}, {"key", "note"}, {"user_id", owner.userId},
                          {"value", R"({"avatars":{"13":true}})"}}}}};
  ExpectError(c.Put("/v2/storage", ServerProcess::Bearer(other.token), attack.dump(), "application/json"), 400, 3);

  // Read back as the user who sent the batch, so an empty answer means that nothing was stored and
  // not that a permission hid it.
  const json readOwn = {{"object_ids", {{{"collection", "mine"}, {"key", "k"}, {"user_id", other.userId}}}}};
  auto res = c.Post("/v2/storage", ServerProcess::Bearer(other.token), readOwn.dump(), "application/json");
  EXPECT_TRUE(json::parse(res->body)["objects"].empty()) << "the batch's first object was written";
  const json readOwner = {{"object_ids", {{{"collection", "notes"}, {"key", "note"}, {"user_id", owner.userId}}}}};
  res = c.Post("/v2/storage", ServerProcess::Bearer(owner.token), readOwner.dump(), "application/json");
  // The owner's value must come back with the same text as before, with avatar 1 and not 13.
  EXPECT_EQ(json::parse(res->body)["objects"][0]["value"], R"({"avatars":{"1":true}})");
}

TEST_F(ApiServerTest, ReadPermissionsDecideWhoSeesAnObject) {
  const auto owner = server_->SignIn("perm-owner-device");
  const auto other = server_->SignIn("perm-other-device");
  auto c = server_->Client();
  // One object for each read permission: 1 shows it to the owner, 2 to other users too, and 0 to
  // no client, not even the owner.
  const json writes = {{"objects",
                        {{{"collection", "p"}, {"key", "private"}, {"value", "{}"}, {"permission_read", 1}},
                         {{"collection", "p"}, {"key", "public"}, {"value", "{}"}, {"permission_read", 2}},
                         {{"collection", "p"}, {"key", "server"}, {"value", "{}"}, {"permission_read", 0}}}}};
  ASSERT_EQ(c.Put("/v2/storage", ServerProcess::Bearer(owner.token), writes.dump(), "application/json")->status, 200);
  // Asks for all three objects by id with the given token and returns the keys that came back.
  // Objects the user may not read are left out of the answer instead of failing the request.
  auto keysSeenBy = [&](const std::string& token) {
    json ids = json::array();
    for (const char* k : {"private", "public", "server"}) ids.push_back({{"collection", "p"}, {"key", k}, {"user_id", owner.userId}});
    const auto res = c.Post("/v2/storage", ServerProcess::Bearer(token), json{{"object_ids", ids}}.dump(), "application/json");
    std::vector<std::string> keys;
    const json body = json::parse(res->body);
    for (const auto& o : body["objects"]) keys.push_back(o["key"]);
    return keys;
  };
  // The comparison covers order as well as content, so the answer must list private before public.
  EXPECT_EQ(keysSeenBy(owner.token), (std::vector<std::string>{"private", "public"}));
  EXPECT_EQ(keysSeenBy(other.token), (std::vector<std::string>{"public"}));
}

TEST_F(ApiServerTest, VersionedWritesRefuseAStaleVersion) {
  const auto user = server_->SignIn("version-device-01");
  auto c = server_->Client();
  // Writes the same object each time under a version condition, so the calls below depend on their
  // order.
  auto write = [&](const std::string& version, const std::string& value) {
    const json w = {{"objects", {{{"collection", "v"}, {"key", "k"}, {"value", value}, {"version", version}}}}};
    return c.Put("/v2/storage", ServerProcess::Bearer(user.token), w.dump(), "application/json");
  };
  // The version "*" means that the object must not exist yet. It works for this first write and is
  // refused for the same key below.
  auto first = write("*", R"({"n":1})");
  ASSERT_EQ(first->status, 200);
  const std::string version = json::parse(first->body)["acks"][0]["version"];
  ExpectError(write("*", R"({"n":2})"), 400, 3);
  ExpectError(write("not-the-version", R"({"n":2})"), 400, 3);
  // The version from the first write is still the current one, which also shows that the two
  // refused writes did not change the object.
  EXPECT_EQ(write(version, R"({"n":3})")->status, 200);
}

// Separates an error the module raises, answered with 400 and code 3, from a crash or an unusable
// return value, both answered with 500 and code 13.
TEST_F(ApiServerTest, AModuleRaisingAnErrorAnswersAnErrorAndTheServerGoesOn) {
  const auto user = server_->SignIn("module-error-device");
  auto c = server_->Client();
  auto res = c.Post("/v2/rpc/test_raise_rpc", ServerProcess::Bearer(user.token), "\"{}\"", "application/json");
  ExpectError(res, 400, 3);
  // The client gets this fixed sentence as the message.
  EXPECT_EQ(json::parse(res->body)["message"], "the request was refused by the module");
  ExpectError(c.Post("/v2/rpc/test_crash_rpc", ServerProcess::Bearer(user.token), "\"{}\"", "application/json"), 500, 13);
  ExpectError(c.Post("/v2/rpc/test_bad_return_rpc", ServerProcess::Bearer(user.token), "\"{}\"", "application/json"), 500, 13);
  // An ordinary call must still work after the three failures.
  EXPECT_EQ(server_->Rpc(user.token, "check_user_data_status_rpc")["success"], true);
}

TEST_F(ApiServerTest, FunctionsCanBeCalledWithTheHttpKeyInBothForms) {
  auto c = server_->Client();
  // The POST body is a JSON string that holds the payload text, hence the inner quotes. The GET
  // form carries the same {} percent-encoded in the query.
  auto post = c.Post(std::string("/v2/rpc/get_app_versions_rpc?http_key=") + ServerProcess::kHttpKey, "\"{}\"", "application/json");
  // Both statuses are asserted before the bodies are compared, as two identical error answers
  // would also be equal.
  ASSERT_EQ(post->status, 200);
  auto get = c.Get(std::string("/v2/rpc/get_app_versions_rpc?payload=%7B%7D&http_key=") + ServerProcess::kHttpKey);
  ASSERT_EQ(get->status, 200);
  EXPECT_EQ(post->body, get->body);
  ExpectError(c.Get("/v2/rpc/get_app_versions_rpc?http_key=wrong"), 401, 16);
  // With unwrap the body is the bare object, which is refused with 400 without it, and the
  // function's result can be read straight from the answer.
  auto unwrapped = c.Post(std::string("/v2/rpc/get_app_versions_rpc?unwrap&http_key=") + ServerProcess::kHttpKey, "{}", "application/json");
  EXPECT_EQ(json::parse(unwrapped->body)["success"], true);
}

TEST_F(ApiServerTest, StorageListPagesThroughACollection) {
  const auto user = server_->SignIn("list-device-00001");
  auto c = server_->Client();
  json objects = json::array();
  // Five objects at two a page make three pages: k0 k1, k2 k3, then k4.
  for (int i = 0; i < 5; ++i) objects.push_back({{"collection", "list"}, {"key", "k" + std::to_string(i)}, {"value", "{}"}});
  ASSERT_EQ(c.Put("/v2/storage", ServerProcess::Bearer(user.token), json{{"objects", objects}}.dump(), "application/json")->status, 200);
  std::vector<std::string> keys;
  std::string cursor;
  // The loop is bounded so that a server that kept returning a cursor would fail the test instead
  // of hanging it.
  for (int page = 0; page < 5; ++page) {
    const auto res = c.Get("/v2/storage/list?limit=2&user_id=" + user.userId + "&cursor=" + cursor, ServerProcess::Bearer(user.token));
    const auto body = json::parse(res->body);
    for (const auto& o : body["objects"]) keys.push_back(o["key"]);
    // An answer without a cursor marks the last page.
    if (!body.contains("cursor")) break;
    cursor = body["cursor"];
  }
  // Equality with the full list rules out gaps, repeats and a changed order between pages.
  EXPECT_EQ(keys, (std::vector<std::string>{"k0", "k1", "k2", "k3", "k4"}));
}

TEST_F(ApiServerTest, TournamentRecordsListTheTopPageAndTheNamedOwners) {
  const auto roya = server_->SignIn("cup-device-00001");
  const auto sina = server_->SignIn("cup-device-00002");
  const auto newcomer = server_->SignIn("cup-device-00003");
  // Submits a score through a server-side test function, since a player's token is not used for
  // writing records. The subscore is the same for all, so the score alone separates the players.
  auto submit = [](const ServerProcess::SignedIn& who, const char* name, int score) {
    return server_->ServerRpc("test_tournament_record_rpc", {{"tournament_id", "spring cup"}, {"user_id", who.userId},
                                                              {"username", name}, {"score", score}, {"subscore", 1}});
  };
  submit(roya, "roya", 300);
  submit(sina, "sina", 500);
  // The best score stays; the submission is counted.
  const json again = submit(roya, "roya", 100);
  // The lower score of 100 leaves 300 in place, yet the number of submissions rises to 2.
  EXPECT_EQ(again["score"], 300);
  EXPECT_EQ(again["num_score"], 2);

  auto c = server_->Client();
  // The limit of 1 applies to the top list alone. Owners named by repeating owner_ids come back in
  // a list of their own, so roya is found although only sina fits on the page.
  const auto both = c.Get("/v2/tournament/spring%20cup?limit=1&owner_ids=" + roya.userId + "&owner_ids=" + newcomer.userId,
                          ServerProcess::Bearer(newcomer.token));
  ASSERT_EQ(both->status, 200) << both->body;
  const json body = json::parse(both->body);
  ASSERT_EQ(body["records"].size(), 1u);
  EXPECT_EQ(body["records"][0]["owner_id"], sina.userId);
  // Scores and ranks are strings in this answer, whereas the server function above returned its
  // score as a number.
  EXPECT_EQ(body["records"][0]["score"], "500");
  EXPECT_EQ(body["records"][0]["rank"], "1");
  ASSERT_EQ(body["owner_records"].size(), 1u) << "the newcomer has no record";
  EXPECT_EQ(body["owner_records"][0]["owner_id"], roya.userId);
  // The rank counts the whole tournament, so roya is second with 300 behind sina's 500 and not
  // first in the owner list.
  EXPECT_EQ(body["owner_records"][0]["rank"], "2");
  EXPECT_EQ(body["owner_records"][0]["username"], "roya");

  // Only the owners asked about when no limit is given; an unknown tournament is not found.
  const json owners = json::parse(c.Get("/v2/tournament/spring%20cup?owner_ids=" + sina.userId,
                                        ServerProcess::Bearer(newcomer.token))->body);
  // Without a limit the records field is absent, not an empty array.
  EXPECT_FALSE(owners.contains("records"));
  EXPECT_EQ(owners["owner_records"].size(), 1u);
  ExpectError(c.Get("/v2/tournament/autumn?limit=5", ServerProcess::Bearer(newcomer.token)), 404, 5);

  // No token gives 401. The three requests after it carry a valid token, so their 400 comes from
  // the owner id, the limit of 0 and the cursor.
  ExpectError(c.Get("/v2/tournament/spring%20cup?limit=1"), 401, 16);
  ExpectError(c.Get("/v2/tournament/spring%20cup?owner_ids=not-a-user", ServerProcess::Bearer(newcomer.token)), 400, 3);
  ExpectError(c.Get("/v2/tournament/spring%20cup?limit=0", ServerProcess::Bearer(newcomer.token)), 400, 3);
  ExpectError(c.Get("/v2/tournament/spring%20cup?limit=1&cursor=abc", ServerProcess::Bearer(newcomer.token)), 400, 3);
}

TEST(ServerStart, ASecondServerOnTheSameDataFolderIsRefused) {
  // Declared before both servers so that the folder is destroyed after them.
  servertest::TempDir dir;
  ServerProcess first(ServerOptions{false, false, {}}, dir.path());
  ASSERT_TRUE(first.running()) << first.output();
  ServerProcess second(ServerOptions{false, false, {}}, dir.path());
  EXPECT_FALSE(second.running());
  // The process must have ended by itself with status 1. WIFEXITED is tested first because
  // WEXITSTATUS means nothing for a process killed by a signal.
  EXPECT_TRUE(WIFEXITED(second.exitStatus()) && WEXITSTATUS(second.exitStatus()) == 1);
  EXPECT_NE(second.output().find("already uses the data folder"), std::string::npos) << second.output();
  // The first one is untouched.
  EXPECT_EQ(first.Client().Get("/healthcheck")->status, 200);
}

TEST(ServerStart, WithoutTheTestSwitchThereIsNoFaultAdmin) {
  ServerProcess server(ServerOptions{false, false, {}});
  ASSERT_TRUE(server.running()) << server.output();
  EXPECT_EQ(server.output().find("admin port"), std::string::npos);
  // A port of 0 stands for no admin port.
  EXPECT_EQ(server.adminPort(), 0);
}

TEST(ServerStart, HelpListsTheSettings) {
  servertest::TempDir dir;
  const std::string cmd = std::string(GM_SERVER_BINARY) + " --help > " + (dir.path() / "help.txt").string();
  // The call waits for the process to end, so it also shows that --help prints and exits with 0
  // instead of starting to serve.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir.path() / "help.txt");
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  const std::string help((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* flag : {"--address", "--port", "--server-key", "--http-key", "--session-lifetime",
                           "--refresh-lifetime", "--data-dir", "--modules", "--test-faults"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

}  // namespace

namespace {

// libcurl sends "Expect: 100-continue" before a larger body and waits for the go-ahead.
TEST_F(ApiServerTest, ABodyAnnouncedWithExpectContinueIsAskedForAtOnce) {
  namespace asio = boost::asio;
  // A plain socket is used so that the test itself decides when the body goes out and can see the
  // interim answer.
  const auto user = server_->SignIn("expect-device-0001");
  // Dumped twice: the inner call makes the payload text, the outer one turns that text into the
  // JSON string that the endpoint takes.
  const std::string body = nlohmann::json(nlohmann::json{{"data", {{"castleName", std::string(2000, 'a')}}}}.dump()).dump();
  asio::io_context ioc;
  asio::ip::tcp::socket sock(ioc);
  sock.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server_->port())});
  // Content-Length announces the whole body, but these bytes end with the blank line after the
  // headers.
  const std::string head = "POST /v2/rpc/update_user_data_rpc HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                           user.token + "\r\nContent-Type: application/json\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\nExpect: 100-continue\r\n\r\n";
  asio::write(sock, asio::buffer(head));
  asio::streambuf in;
  // Waits for the go-ahead while the body is still unsent. A server that wanted the body first
  // would leave both sides waiting here.
  asio::read_until(sock, in, "\r\n\r\n");
  std::string line;
  std::istream lines(&in);
  std::getline(lines, line);
  EXPECT_NE(line.find("100"), std::string::npos) << line;
  asio::write(sock, asio::buffer(body));
  // Drops what is left of the interim answer. Otherwise its closing blank line could satisfy the
  // next read_until, and the status line read would not be the final one. None of the final answer
  // is lost, as these bytes were read before the body was sent.
  in.consume(in.size());
  asio::read_until(sock, in, "\r\n\r\n");
  std::istream rest(&in);
  std::getline(rest, line);
  EXPECT_NE(line.find("200"), std::string::npos) << line;
}

}  // namespace
