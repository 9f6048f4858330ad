// The game binary, headless on virtual time, against gildmere-server: devices (data folders,
// two of them may share one device id), a server that can be stopped, restarted on its port
// with its database, slowed or made to refuse (fault switches), and the server's copy of a
// device's record read as that device signs in.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/core/UserDTO.h"
#include "server/ServerProcess.h"

namespace onlinetest {

namespace fs = std::filesystem;
using nlohmann::json;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using servertest::FreePort;

inline fs::path Fixture(const std::string& name) { return fs::path(GM_SOURCE_DIR) / "tests/fixtures/online" / name; }

// The names of the record's fields the server's copy holds.
inline std::vector<std::string> SharedNames() {
  std::vector<std::string> names;
  std::apply([&](const auto&... field) { (names.emplace_back(field.name), ...); }, game::UserDTO::Shared());
  return names;
}

// A dumped record's lists ({"_items", "_size"}) as plain arrays, so it reads as the server's copy.
inline json Plain(const json& v) {
  if (v.is_object() && v.contains("_items") && v.contains("_size")) {
    json out = json::array();
    const json& items = v["_items"];
    for (int i = 0; i < v["_size"].get<int>() && i < static_cast<int>(items.size()); ++i) {
      out.push_back(Plain(items[static_cast<std::size_t>(i)]));
    }
    return out;
  }
  if (v.is_object() && v.size() == 1 && v.contains("value__")) return v["value__"];
  if (v.is_object()) {
    json out = json::object();
    for (const auto& [key, member] : v.items()) out[key] = Plain(member);
    return out;
  }
  if (v.is_array()) {
    json out = json::array();
    for (const json& e : v) out.push_back(Plain(e));
    return out;
  }
  return v;
}

// The shared fields of a dumped record or of a server copy's data, in one form.
inline json Shared(const json& recordOrCopy) {
  json out = json::object();
  for (const std::string& name : SharedNames()) {
    if (!recordOrCopy.contains(name)) continue;
    json v = Plain(recordOrCopy[name]);
    // The server's Lua writes an empty list as an empty object.
    if (v.is_object() && v.empty()) v = json::array();
    // An item is its room, its item and its look, whatever else a form carries.
    if (name == "unlockItemInfo" && v.is_array()) {
      for (json& e : v) {
        if (e.is_object()) e = json{{"roomID", e.value("roomID", 0)}, {"itemID", e.value("itemID", 0)},
                                    {"selectIndex", e.value("selectIndex", 0)}};
      }
    }
    out[name] = v;
  }
  return out;
}

struct GameRun {
  int status = -1;
  std::string log;  // what the game wrote on stderr
  json record;      // the record when the run ended (null when none was written)
};

struct RunOptions {
  std::string record;  // --record fields (JSON text), or none
  int frames = 20000;
  int seed = 3;
  long long clock = 1700000000;
  std::string extra;   // more flags
};

class OnlineGameFixture : public ::testing::Test {
 protected:
  OnlineGameFixture() {
    fs::create_directories(files.path() / "data");
    for (const char* name : {"game_data.json", "product_inventory.json", "app_versions.json"}) {
      fs::copy_file(servertest::SourceDir() / "server/data" / name, files.path() / "data" / name);
    }
  }

  // A data folder of its own (a device).
  fs::path Device(const std::string& name) const {
    const fs::path folder = dir.path() / name;
    fs::create_directories(folder);
    return folder;
  }
  // A second data folder signing in as the same device (one account), once `device` has run.
  fs::path SameDevice(const fs::path& device, const std::string& name) const {
    const fs::path folder = Device(name);
    fs::copy_file(device / "deviceid", folder / "deviceid", fs::copy_options::overwrite_existing);
    return folder;
  }

  // With fault switches; its database under the test's folder, so a restart keeps it.
  std::unique_ptr<servertest::ServerProcess> StartServer(int port = 0) const {
    auto server = std::make_unique<servertest::ServerProcess>(
        servertest::ServerOptions{true, false, {"--files-root", files.path().string(), "--port", std::to_string(port)}},
        dir.path() / "server");
    EXPECT_TRUE(server->running()) << server->output();
    return server;
  }

  std::string Command(const fs::path& device, int port, const fs::path& script, const RunOptions& o,
                      const fs::path& log, const fs::path& record) const {
    std::string command = "'" + std::string(GM_BINARY_DIR) + "/bin/gildmere' --headless --dt 0.0166667 --seed " +
                          std::to_string(o.seed) + " --clock " + std::to_string(o.clock) + " --frames " +
                          std::to_string(o.frames) + " --data-dir '" + device.string() + "' --resources '" +
                          GM_SOURCE_DIR + "/resources' --input '" + script.string() + "' --dump-record '" +
                          record.string() + "' --set nakama.host=127.0.0.1 --set nakama.port=" + std::to_string(port) +
                          " --set nakama.serverKey=" + servertest::ServerProcess::kServerKey +
                          " --set nakama.debugLogging=true"
                          // A device with a push token, as a phone has: without one the sign-in
                          // gives the token 5 s to come before its pull, longer than a short run.
                          " --set push.token=test-push-token";
    if (!o.record.empty()) {
      const fs::path fields = log.parent_path() / (log.stem().string() + "-fields.json");
      std::ofstream(fields) << o.record;
      command += " --record '" + fields.string() + "'";
    }
    if (!o.extra.empty()) command += " " + o.extra;
    return command + " >/dev/null 2>'" + log.string() + "'";
  }

  // Runs the game on the device against the port (one nobody listens on: offline) to the end of
  // the script (a fixture's name, or the script's text when it holds a line break).
  GameRun Run(const fs::path& device, int port, const std::string& script, RunOptions o = {}) {
    const int n = ++runs_;
    const fs::path log = dir.path() / ("run-" + std::to_string(n) + ".log");
    const fs::path record = dir.path() / ("run-" + std::to_string(n) + ".json");
    fs::path input = Fixture(script);
    if (script.find('\n') != std::string::npos) {
      input = dir.path() / ("run-" + std::to_string(n) + ".txt");
      std::ofstream(input) << script;
    }
    lastLog_ = log;
    const int raw = std::system(Command(device, port, input, o, log, record).c_str());
    GameRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.log = ReadText(log);
    if (fs::exists(record)) run.record = json::parse(ReadText(record), nullptr, false);
    return run;
  }
  // The same on a thread; LastLog() is the file to watch while it runs.
  std::future<GameRun> Start(const fs::path& device, int port, const std::string& script, RunOptions o = {}) {
    const int n = runs_ + 1;
    lastLog_ = dir.path() / ("run-" + std::to_string(n) + ".log");
    std::ofstream(lastLog_).flush();
    return std::async(std::launch::async, [this, device, port, script, o] { return Run(device, port, script, o); });
  }
  fs::path LastLog() const { return lastLog_; }

  // Waits (real time) until the log file holds the text; false after the limit.
  static bool Logged(const fs::path& log, const std::string& text, std::chrono::seconds limit = std::chrono::seconds(300)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (ReadText(log).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // The player's copy on the server, read as the device signs in ({} when the server has none).
  json ServerCopy(const servertest::ServerProcess& server, const fs::path& device) const {
    std::string id = ReadText(device / "deviceid");
    id.erase(id.find_last_not_of(" \r\n") + 1);
    const servertest::ServerProcess::SignedIn player = server.SignIn(id);
    const auto text = server.RpcText(player.token, "fetch_user_data_rpc", json::object());
    return text ? json::parse(*text) : json::object();
  }

  // The record and the server's copy hold the same value in every shared field (but those named).
  static void ExpectSameShared(const json& record, const json& copy, const std::vector<std::string>& except = {}) {
    ASSERT_TRUE(copy.contains("data")) << copy.dump();
    const json mine = Shared(record);
    const json theirs = Shared(copy["data"]);
    for (const std::string& name : SharedNames()) {
      if (std::find(except.begin(), except.end(), name) != except.end()) continue;
      EXPECT_EQ(mine.value(name, json()), theirs.value(name, json())) << "field " << name;
    }
  }

  servertest::TempDir dir;
  servertest::TempDir files;

 private:
  int runs_ = 0;
  fs::path lastLog_;
};

// Every core kept busy while it lives (one busy loop a core), as a loaded machine.
class BusyMachine {
 public:
  BusyMachine() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
      loops_.emplace_back([this] {
        volatile unsigned long spin = 0;
        while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
      });
    }
  }
  ~BusyMachine() {
    stop_ = true;
    for (std::thread& t : loops_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> loops_;
};

}  // namespace onlinetest
