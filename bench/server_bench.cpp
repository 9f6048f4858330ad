// gildmere-server's throughput as the game uses it: sign-in, a storage write, a storage read and a
// server function call, from 1, 8 and 64 kept-alive connections at once. The server runs in this
// process on a loopback port with the shipped modules and a fresh data folder; each benchmark
// thread is one client with its own connection and player. Wall-clock time, since the work is on
// the server's threads: items_per_second is requests answered per second by the whole server.
#include <benchmark/benchmark.h>

#include <httplib.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ApiServer.h"
#include "DataFolder.h"
#include "Database.h"
#include "LuaRuntime.h"
#include "ServerSettings.h"
#include "engine/system/TemporaryDataFolder.h"
#include "nakama/Base64.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kMostConnections = 64;

// One server for the whole run: starting the Lua states costs far more than a request.
class BenchServer {
 public:
  BenchServer() : data_(engine::TemporaryDataFolder::Make("gildmere-server-bench")) {
    if (!data_) throw std::runtime_error("no temporary folder for the server's data");
    signal(SIGPIPE, SIG_IGN);
    gmserver::ServerSettings s;
    s.port = 0;
    s.dataDir = data_->path() / "server";
    s.moduleDirs = {fs::path(GM_SOURCE_DIR) / "server" / "modules"};
    s.filesRoot = s.moduleDirs.front().parent_path();
    // The benchmark's clients all come from loopback; leave room beside them.
    s.maxConnectionsPerAddress = kMostConnections * 2;
    folder_ = std::make_unique<gmserver::DataFolder>(s.dataDir);
    s.sessionKey = folder_->SessionKey();
    db_ = std::make_unique<gmserver::Database>(folder_->DatabaseFile());
    runtime_ = std::make_unique<gmserver::LuaRuntime>(
        *db_, s.moduleDirs, s.filesRoot, [](const std::string&, const std::string&) {});
    server_ = std::make_unique<gmserver::ApiServer>(s, *db_, *runtime_, nullptr);
    server_->Start();
    serverKey_ = s.serverKey;
  }
  ~BenchServer() { server_->Stop(); }

  uint16_t port() const { return server_->port(); }
  httplib::Headers ServerKeyAuth() const {
    return {{"Authorization", "Basic " + nakama::Base64Encode(serverKey_ + ":")}};
  }

 private:
  std::optional<engine::TemporaryDataFolder> data_;
  std::unique_ptr<gmserver::DataFolder> folder_;
  std::unique_ptr<gmserver::Database> db_;
  std::unique_ptr<gmserver::LuaRuntime> runtime_;
  std::unique_ptr<gmserver::ApiServer> server_;
  std::string serverKey_;
};

BenchServer& Server() {
  static BenchServer server;
  return server;
}

// One benchmark thread's client: its own kept-alive connection and its own player.
struct Player {
  explicit Player(int thread)
      : deviceId("bench-device-" + std::to_string(thread) + "-0123456789"), client("127.0.0.1", Server().port()) {
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    token = SignIn();
    auth = {{"Authorization", "Bearer " + token}};
  }

  std::string SignIn() {
    const auto res = client.Post("/v2/account/authenticate/device?create=true", Server().ServerKeyAuth(),
                                 json{{"id", deviceId}}.dump(), "application/json");
    if (!res || res->status != 200) throw std::runtime_error("sign-in failed");
    return json::parse(res->body).at("token").get<std::string>();
  }

  std::string deviceId;
  httplib::Client client;
  std::string token;
  httplib::Headers auth;
};

void Expect200(benchmark::State& state, const httplib::Result& res) {
  if (!res || res->status != 200) state.SkipWithError(res ? res->body.c_str() : "no answer");
}

template <typename Request>
void RunRequests(benchmark::State& state, Request request) {
  std::unique_ptr<Player> player;
  try {
    player = std::make_unique<Player>(state.thread_index());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    Expect200(state, request(*player));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ServerSignIn(benchmark::State& state) {
  RunRequests(state, [](Player& p) {
    return p.client.Post("/v2/account/authenticate/device?create=true", Server().ServerKeyAuth(),
                         json{{"id", p.deviceId}}.dump(), "application/json");
  });
}

void BM_ServerStorageWrite(benchmark::State& state) {
  int n = 0;
  RunRequests(state, [&n](Player& p) {
    const json value = {{"level", ++n}, {"stars", n % 3}};
    const json body = {{"objects", json::array({{{"collection", "bench"}, {"key", "progress"},
                                                 {"value", value.dump()}, {"permission_read", 1},
                                                 {"permission_write", 1}}})}};
    return p.client.Put("/v2/storage", p.auth, body.dump(), "application/json");
  });
}

void BM_ServerStorageRead(benchmark::State& state) {
  RunRequests(state, [](Player& p) {
    const json body = {{"object_ids", json::array({{{"collection", "bench"}, {"key", "progress"}}})}};
    return p.client.Post("/v2/storage", p.auth, body.dump(), "application/json");
  });
}

// A module function that reads the player's save: a Lua state from the pool and a storage read.
void BM_ServerModuleCall(benchmark::State& state) {
  RunRequests(state, [](Player& p) {
    return p.client.Post("/v2/rpc/check_user_data_status_rpc", p.auth, json("{}").dump(), "application/json");
  });
}

void Connections(benchmark::internal::Benchmark* b) {
  b->Threads(1)->Threads(8)->Threads(kMostConnections)->UseRealTime()->MinTime(1.0);
}

BENCHMARK(BM_ServerSignIn)->Apply(Connections);
BENCHMARK(BM_ServerStorageWrite)->Apply(Connections);
BENCHMARK(BM_ServerStorageRead)->Apply(Connections);
BENCHMARK(BM_ServerModuleCall)->Apply(Connections);

}  // namespace

BENCHMARK_MAIN();
