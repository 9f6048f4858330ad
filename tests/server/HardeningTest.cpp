// gildmere-server under abuse and on a bad data folder: slow and deep input, looping modules,
// planted or out-of-range storage, and a database it cannot keep.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <fstream>
#include <future>
#include <thread>

#include "ServerProcess.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using nlohmann::json;
using servertest::ServerOptions;
using servertest::ServerProcess;
using servertest::TempDir;
using Clock = std::chrono::steady_clock;

// depth arrays, one in another, around a 1.
std::string Nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

TEST(ServerHardening, DataFolderAndDatabaseAreTheOwnersOnly) {
  ServerProcess server(ServerOptions{false, false, {}});
  ASSERT_TRUE(server.running()) << server.output();
  for (const auto& path : {server.dataDir(), server.dataDir() / "gildmere-server.sqlite"}) {
    // The struct keyword is needed because a function of the same name hides the type.
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    // The mask 077 keeps the group and other bits. Mode 0600 or 0700 leaves 0, while 0644 leaves
    // 044 and fails.
    EXPECT_EQ(st.st_mode & 077, 0u) << path << " is open to others";
  }
}

TEST(ServerHardening, ADeletedLockFileLetsNoSecondServerIn) {
  // Declared before both servers so that the folder is removed only after they have ended. Passing
  // its path to both makes them compete for the same data.
  TempDir dir;
  ServerProcess first(ServerOptions{false, false, {}}, dir.path());
  ASSERT_TRUE(first.running()) << first.output();
  // Removing the name leaves a lock held on the open file in place, but a second server could
  // create and lock a new file under that name. The refusal must therefore rest on more than this
  // path.
  std::filesystem::remove(dir.path() / "gildmere-server.lock");
  ServerProcess second(ServerOptions{false, false, {}}, dir.path());
  EXPECT_FALSE(second.running());
  // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first. Status 1
  // tells an orderly refusal from a death by signal.
  EXPECT_TRUE(WIFEXITED(second.exitStatus()) && WEXITSTATUS(second.exitStatus()) == 1);
  EXPECT_NE(second.output().find("already uses"), std::string::npos) << second.output();
  // The failed second start must leave the first server answering.
  EXPECT_EQ(first.Client().Get("/healthcheck")->status, 200);
}

// As root every file is writable, so the server is started as nobody there.
TEST(ServerHardening, ADatabaseItCannotWriteStopsTheStartWithOneLine) {
  TempDir base;
  const auto data = base.path() / "data";
  std::filesystem::create_directories(data);
  // SQLite takes an empty file for a new database, so the start can fail only on the missing write
  // permission and not on the content.
  std::ofstream(data / "gildmere-server.sqlite").close();
  ServerOptions options{false, false, {}};
  if (geteuid() == 0) {
    // The other user needs execute permission on the parent folder to reach the data folder; 0711
    // gives that without letting it list the parent.
    chmod(base.path().c_str(), 0711);
    ASSERT_EQ(chown(data.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown((data / "gildmere-server.sqlite").c_str(), 65534, 65534), 0);
    // Supplementary groups are dropped as well, so no group of root's helps the server to write.
    // The last "--" ends setpriv's own options, and the server command follows it.
    options.launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  // This comes after the file is created and handed over. The owner loses write permission on the
  // file but keeps the folder, so the database file alone is what cannot be written.
  chmod((data / "gildmere-server.sqlite").c_str(), 0444);
  ServerProcess server(options, data);
  EXPECT_FALSE(server.running()) << "it must not say it listens";
  EXPECT_TRUE(WIFEXITED(server.exitStatus()) && WEXITSTATUS(server.exitStatus()) == 1) << server.output();
  EXPECT_NE(server.output().find("cannot be written"), std::string::npos) << server.output();
  // The server must notice the problem before it announces its port, or a starter waiting for that
  // line would take it as ready.
  EXPECT_EQ(server.output().find("listening"), std::string::npos) << server.output();
}

// 520 clients from another address send a byte now and then and never finish their request.
TEST(ServerHardening, SlowConnectionsDoNotKeepOrdinaryClientsOut) {
  ServerProcess server(ServerOptions{false, false, {"--read-timeout-ms", "3000"}});
  ASSERT_TRUE(server.running()) << server.output();
  asio::io_context ioc;
  const asio::ip::tcp::endpoint target(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port()));
  std::vector<std::unique_ptr<asio::ip::tcp::socket>> slow;
  for (int i = 0; i < 520; ++i) {
    auto s = std::make_unique<asio::ip::tcp::socket>(ioc);
    boost::system::error_code ec;
    s->open(asio::ip::tcp::v4(), ec);
    // The slow clients use a second loopback address, so the server can tell them from the
    // ordinary ones at 127.0.0.1. Port 0 lets the system choose the local port.
    s->bind({asio::ip::make_address("127.0.0.2"), 0}, ec);
    s->connect(target, ec);
    // Connections that fail are left out, and the count at the end is compared with the list and
    // not with 520.
    if (ec) continue;
    // The blank line that ends the headers is never sent, so the server goes on waiting for the
    // rest of the request.
    asio::write(*s, asio::buffer(std::string("POST /v2/account/authenticate/device HTTP/1.1\r\nHost: x\r\n")), ec);
    slow.push_back(std::move(s));
  }
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    // A byte every 500 ms keeps each gap far below the 3000 ms read limit. A limit that restarts
    // with each byte would not cut these clients; it has to cover the whole request.
    while (trickling) {
      for (auto& s : slow) {
        // Writes fail once the server has cut a connection, which is expected here, so the error
        // is not looked at.
        boost::system::error_code ec;
        asio::write(*s, asio::buffer(std::string("X")), ec);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  });
  for (int i = 0; i < 10; ++i) {
    const auto start = Clock::now();
    // Each round signs in a new device, so it needs a working connection and a database write, all
    // within one second.
    const auto user = server.SignIn("ordinary-device-" + std::to_string(1000 + i));
    EXPECT_FALSE(user.token.empty());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "request " << i;
  }
  // Past the read time the slow ones are cut.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  trickling = false;
  // The thread writes to the same sockets the loop below reads, so it must have ended before they
  // are touched here.
  trickle.join();
  int cut = 0;
  for (auto& s : slow) {
    boost::system::error_code ec;
    char byte = 0;
    // A connection that is still open has nothing to read and would block; in non-blocking mode it
    // returns an error that is not counted as cut.
    s->non_blocking(true);
    const size_t n = s->read_some(asio::buffer(&byte, 1), ec);
    // An end of stream, a reset, or bytes of an answer from the server all count as cut.
    if (ec == asio::error::eof || ec == asio::error::connection_reset || (!ec && n > 0)) ++cut;
  }
  EXPECT_EQ(cut, static_cast<int>(slow.size()));
}

TEST(ServerHardening, ASilentRealtimeSocketIsClosedAtItsIdleTime) {
  ServerProcess server(ServerOptions{false, false, {"--socket-idle-timeout-ms", "500"}});
  ASSERT_TRUE(server.running()) << server.output();
  const auto user = server.SignIn("idle-socket-device-1");
  asio::io_context ioc;
  beast::websocket::stream<asio::ip::tcp::socket> ws(ioc);
  ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port())});
  ws.handshake("127.0.0.1", "/ws?format=json&token=" + user.token);
  ws.text(true);
  beast::flat_buffer buffer;
  ws.write(asio::buffer(std::string(R"({"cid":"1","ping":{}})")));
  ws.read(buffer);
  EXPECT_EQ(json::parse(beast::buffers_to_string(buffer.data()))["cid"], "1") << "a talking socket is served";
  // The clock starts after the ping was answered, so it covers only the silence that follows.
  const auto start = Clock::now();
  beast::error_code ec;
  // Beast appends to the buffer, so the earlier answer is removed first.
  buffer.clear();
  ws.read(buffer, ec);
  EXPECT_TRUE(ec) << "the server closed the silent socket";
  // The limit is far above the 500 ms idle time so that a loaded machine does not fail the test;
  // it only rules out a socket kept open for long.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

TEST(ServerHardening, ALoopingFunctionEndsAtItsLimitWhileOthersAreServed) {
  // Two Lua states from the start leave one free for other calls while the looping function holds
  // the first.
  ServerProcess server(ServerOptions{true, true, {"--lua-call-limit-ms", "2000", "--lua-min-states", "2"}});
  ASSERT_TRUE(server.running()) << server.output();
  const auto user = server.SignIn("looping-device-0001");
  auto spin = std::async(std::launch::async, [&] {
    // The client's 30 s limit is well past the 2 s call limit, so the end of the call comes from
    // the server. A missing answer is recorded as -1.
    auto c = server.Client(std::chrono::seconds(30));
    const auto start = Clock::now();
    auto res = c.Post("/v2/rpc/test_spin_rpc", ServerProcess::Bearer(user.token), "\"{}\"", "application/json");
    return std::make_pair(res ? res->status : -1, Clock::now() - start);
  });
  // Gives the looping call time to occupy its state before the others are sent.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    EXPECT_EQ(server.Rpc(user.token, "check_user_data_status_rpc")["success"], true);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "call " << i;
  }
  const auto [status, took] = spin.get();
  EXPECT_EQ(status, 500);
  // The lower bound shows the function really ran on instead of failing at once; it stays under
  // the 2000 ms limit to leave room for timing differences.
  EXPECT_GE(took, std::chrono::milliseconds(1500));
  EXPECT_LT(took, std::chrono::seconds(15));
  EXPECT_NE(server.output().find("execution time limit exceeded"), std::string::npos);
}

// One server is started for the whole suite and shared by its tests. Each test signs in with its
// own device id so that saves and objects of one test do not show up in another, and a test must
// leave the server running for the next.
class ServerInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new ServerProcess(ServerOptions{true, true, {"--max-request-bytes", "65536"}});
    ASSERT_TRUE(server_->running()) << server_->output();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static ServerProcess* server_;
};
// Null outside the suite's lifetime: SetUpTestSuite creates the server and TearDownTestSuite
// deletes it.
ServerProcess* ServerInputTest::server_ = nullptr;

// Nested arrays in the save passed to the save functions: kept when within the limit (the
// conversion to Lua and back checks its stack), refused as a bad request past it.
TEST_F(ServerInputTest, NestedSaveDataIsKeptOrRefusedAndTheServerGoesOn) {
  const auto user = server_->SignIn("nested-device-0001");
  const json kept = json::parse(R"({"castle":)" + Nested(60) + "}");
  const auto saved = server_->Rpc(user.token, "update_user_data_rpc", {{"data", kept}, {"reason", "r"}});
  EXPECT_EQ(saved["success"], true) << saved;
  EXPECT_EQ(server_->Rpc(user.token, "fetch_user_data_rpc")["data"], kept);
  // This is the request as text. It is sent wrapped in a JSON string, so the HTTP body itself is
  // flat and the 300 levels appear only when the payload is parsed.
  const std::string deep = R"({"data":{"castle":)" + Nested(300) + R"(},"reason":"r"})";
  auto c = server_->Client();
  auto res = c.Post("/v2/rpc/update_user_data_rpc", ServerProcess::Bearer(user.token), json(deep).dump(), "application/json");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  // Two parses are needed: the body holds a payload string, and that string is the function's JSON
  // answer. The refusal is therefore a normal 200 with success false inside.
  const auto answer = json::parse(json::parse(res->body)["payload"].get<std::string>());
  EXPECT_EQ(answer["success"], false);
  EXPECT_EQ(answer["error"]["code"], 1);
  auto delta = c.Post("/v2/rpc/update_user_data_delta_rpc", ServerProcess::Bearer(user.token),
                      json(R"({"delta":{"changes":{"castle":)" + Nested(300) + "}}}").dump(), "application/json");
  ASSERT_TRUE(delta);
  EXPECT_EQ(delta->status, 200);
  // Both refused calls must leave the 60-level save from the start in place.
  EXPECT_EQ(server_->Rpc(user.token, "fetch_user_data_rpc")["data"], kept) << "nothing was written";
}

TEST_F(ServerInputTest, DeepJsonIsRefusedBeforeAnythingIsStoredOrEchoed) {
  const auto user = server_->SignIn("deep-json-device-01");
  auto c = server_->Client();
  // Nested(20000) is 40001 characters long, below the 65536 byte request limit, so the 400 is for
  // depth and not for size. Here the depth is inside the value string.
  const json write = {{"objects", {{{"collection", "deep"}, {"key", "k"}, {"value", R"({"v":)" + Nested(20000) + "}"}}}}};
  auto res = c.Put("/v2/storage", ServerProcess::Bearer(user.token), write.dump(), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400) << res->body;
  // Now the nesting is in the request body itself, under a field x beside a value that is fine.
  const std::string body = R"({"objects":[{"collection":"deep","key":"k","value":"{}","x":)" + Nested(20000) + "}]}";
  res = c.Put("/v2/storage", ServerProcess::Bearer(user.token), body, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400) << res->body;
  // Neither write may have left an object behind, so reading the key must give an empty list.
  const json read = {{"object_ids", {{{"collection", "deep"}, {"key", "k"}, {"user_id", user.userId}}}}};
  EXPECT_EQ(json::parse(c.Post("/v2/storage", ServerProcess::Bearer(user.token), read.dump(), "application/json")->body)["objects"],
            json::array());

  // A socket message with a collation id nested deep is refused; the socket goes on.
  asio::io_context ioc;
  beast::websocket::stream<asio::ip::tcp::socket> ws(ioc);
  ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server_->port())});
  ws.handshake("127.0.0.1", "/ws?format=json&token=" + user.token);
  ws.read_message_max(1 << 20);
  ws.text(true);
  beast::flat_buffer buffer;
  // The temporary string lives until the end of this statement, which is enough because the write
  // is synchronous.
  ws.write(asio::buffer(R"({"cid":)" + Nested(20000) + R"(,"ping":{}})"));
  ws.read(buffer);
  const auto refused = json::parse(beast::buffers_to_string(buffer.data()));
  EXPECT_TRUE(refused.contains("error")) << refused;
  // An error answer would normally repeat the cid; repeating this one would send the deep value
  // back.
  EXPECT_FALSE(refused.contains("cid"));
  buffer.clear();
  ws.write(asio::buffer(std::string(R"({"cid":"2","ping":{}})")));
  ws.read(buffer);
  EXPECT_EQ(json::parse(beast::buffers_to_string(buffer.data()))["cid"], "2");
  EXPECT_EQ(c.Get("/healthcheck")->status, 200);
}

// A planted save with a far-future time would answer every later push "server data is newer".
TEST_F(ServerInputTest, ClientsCannotMakeTheObjectsTheServerFunctionsOwn) {
  const auto user = server_->SignIn("planting-device-01");
  auto c = server_->Client();
  // The owned looks too: a planted collection would let any priced frame or avatar be worn.
  const std::pair<const char*, const char*> owned[] = {
      {"user_data", "save"}, {"user_data", "pending_purchases"}, {"inventory", "profile_collection"}};
  for (const auto& [collection, key] : owned) {
    SCOPED_TRACE(key);
    // The object asks for client write permission, which must not help: the refusal goes by
    // collection and key. The times stay below 2^53, so a double holds them exactly.
    const json plant = {{"objects",
                         {{{"collection", collection}, {"key", key}, {"permission_write", 1},
                           {"value", R"({"data":{"coin":1},"lastUpdateTime":9000000000000000,"creditTime":9000000000000000,"ids":["x"]})"}}}}};
    auto res = c.Put("/v2/storage", ServerProcess::Bearer(user.token), plant.dump(), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << res->body;
  }
  // After the refused writes the user must still count as having no save, and the first real push
  // must go through.
  EXPECT_EQ(server_->Rpc(user.token, "check_user_data_status_rpc")["hasData"], false);
  EXPECT_EQ(server_->Rpc(user.token, "update_user_data_rpc", {{"data", {{"coin", 5}}}, {"reason", "r"}})["message"], "saved");
  // Other objects of the collection stay the client's own.
  const json own = {{"objects", {{{"collection", "user_data"}, {"key", "settings"}, {"value", "{}"}}}}};
  EXPECT_EQ(c.Put("/v2/storage", ServerProcess::Bearer(user.token), own.dump(), "application/json")->status, 200);
}

TEST_F(ServerInputTest, OutOfRangeValuesAndInexactIdsAreRefused) {
  const auto user = server_->SignIn("range-device-00001");
  auto c = server_->Client();
  // Cut to 32 bits, 2^32+2 becomes 2, 2^40 becomes 0 and 2^32+1 becomes 1, which would pass as
  // small ordinary values. The range must be checked before the number is narrowed.
  const std::pair<const char*, std::string> writes[] = {
      {"read permission 2^32+2", R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_read":4294967298}]})"},
      {"read permission 2^40", R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_read":1099511627776}]})"},
      {"write permission 2^32+1", R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_write":4294967297}]})"},
      {"negative read permission", R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_read":-1}]})"},
      {"fractional read permission", R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_read":1.5}]})"},
  };
  for (const auto& [name, body] : writes) {
    auto res = c.Put("/v2/storage", ServerProcess::Bearer(user.token), body, "application/json");
    ASSERT_TRUE(res) << name;
    EXPECT_EQ(res->status, 400) << name << ": " << res->body;
  }
  const json read = {{"object_ids", {{{"collection", "c"}, {"key", "k"}, {"user_id", user.userId}}}}};
  EXPECT_EQ(json::parse(c.Post("/v2/storage", ServerProcess::Bearer(user.token), read.dump(), "application/json")->body)["objects"],
            json::array());

  // %00 decodes to a zero byte. A comparison that stops there would find get_game_data_rpc and
  // answer it, so the id has to be compared in full length.
  auto rpc = c.Post("/v2/rpc/get_game_data_rpc%00x", ServerProcess::Bearer(user.token), "\"{}\"", "application/json");
  ASSERT_TRUE(rpc);
  EXPECT_EQ(rpc->status, 404) << rpc->body;

  // Most lengths are just past a limit, while 255 for display_name is accepted. The 60000
  // character name still fits the 65536 byte request limit, so it is refused as a field and not as
  // a request.
  const std::pair<json, int> accounts[] = {
      {{{"display_name", std::string(60000, 'd')}}, 400}, {{{"display_name", std::string(255, 'd')}}, 200},
      // The avatar check refuses an id that names no avatar before its length is looked at.
      {{{"avatar_url", std::string(513, 'a')}}, 403},     {{{"lang_tag", std::string(19, 'l')}}, 400},
      {{{"location", std::string(256, 'l')}}, 400},       {{{"timezone", std::string(256, 't')}}, 400},
      {{{"username", std::string(129, 'u')}}, 400},       {{{"username", "tab\there"}}, 400},
  };
  for (const auto& [body, status] : accounts) {
    auto res = c.Put("/v2/account", ServerProcess::Bearer(user.token), body.dump(), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, status) << body.dump().substr(0, 60) << ": " << res->body;
  }
  const auto account = json::parse(c.Get("/v2/account", ServerProcess::Bearer(user.token))->body);
  // The accepted name is still there after the refused updates that followed it.
  EXPECT_EQ(account["user"]["display_name"], std::string(255, 'd'));
}

TEST_F(ServerInputTest, AModuleFaultReachesTheClientAsAGenericErrorAndTheLogInFull) {
  const auto user = server_->SignIn("fault-device-00001");
  auto res = server_->Client().Post("/v2/rpc/test_crash_rpc", ServerProcess::Bearer(user.token), "\"{}\"", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  // The client must see neither the module's file name nor Lua's own error text, which the server
  // log has to contain.
  EXPECT_EQ(res->body.find(".lua"), std::string::npos) << res->body;
  EXPECT_EQ(res->body.find("attempt to index"), std::string::npos) << res->body;
  EXPECT_NE(server_->output().find("attempt to index"), std::string::npos) << "the log has the module's text";
  // A module's own answer with a code is the client's to read.
  res = server_->Client().Post("/v2/rpc/test_raise_rpc", ServerProcess::Bearer(user.token), "\"{}\"", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_NE(res->body.find("the request was refused by the module"), std::string::npos) << res->body;
}

}  // namespace
