// Test helper for the online layer: gildmere-server on a loopback port with its fault switches,
// serving data files the test writes, plus the game's own client to it and a way to finish a
// task by stepping frames while real I/O completes. Only for test programs that define
// GM_SERVER_BINARY (tests/online).
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/NakamaConfig.h"
#include "online/core/ServerTask.h"
#include "server/ServerProcess.h"
#include "engine/objects/Runtime.h"

namespace testing_support {

class LocalGameServer {
 public:
  // The data files the server's modules serve: the shipped ones unless a test replaces them.
  // extraArgs go to the server's command line (runtime settings, say).
  explicit LocalGameServer(const nlohmann::json& gameData = {}, const std::vector<std::string>& extraArgs = {}) {
    std::filesystem::create_directories(files_.path() / "data");
    for (const char* name : {"game_data.json", "product_inventory.json", "app_versions.json"}) {
      std::filesystem::copy_file(servertest::SourceDir() / "server/data" / name, files_.path() / "data" / name);
    }
    if (!gameData.is_null()) std::ofstream(files_.path() / "data/game_data.json") << gameData.dump();
    std::vector<std::string> args = {"--files-root", files_.path().string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    process_ = std::make_unique<servertest::ServerProcess>(servertest::ServerOptions{true, false, args});
  }

  servertest::ServerProcess& process() { return *process_; }
  bool running() const { return process_->running(); }

  nakama::ClientOptions Options() const {
    nakama::ClientOptions o;
    o.host = "127.0.0.1";
    o.port = process_->port();
    o.serverKey = servertest::ServerProcess::kServerKey;
    o.timeout = net::Timeout{5000};
    return o;
  }
  // The game's connection settings for this server.
  game::NakamaConfig Config() const {
    game::NakamaConfig c;
    c.scheme = "http";
    c.port = process_->port();
    c.serverKey = servertest::ServerProcess::kServerKey;
    return c;
  }
  std::shared_ptr<nakama::Client> NewClient() const { return std::make_shared<nakama::Client>(Options()); }

  // A device signed in directly (not through the game's manager), waited for on this thread.
  std::shared_ptr<nakama::Session> SignIn(nakama::Client& client, const std::string& device) const {
    auto promise = std::make_shared<std::promise<std::shared_ptr<nakama::Session>>>();
    auto future = promise->get_future();
    client.AuthenticateDevice(device, std::nullopt, true, {}, [promise](const auto& r) {
      promise->set_value(r.Ok() ? *r.value : nullptr);
    });
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return nullptr;
    return future.get();
  }

 private:
  servertest::TempDir files_;
  std::unique_ptr<servertest::ServerProcess> process_;
};

// Steps frames until the task is done, giving loopback I/O real time between frames (bounded).
template <class T>
bool FinishTask(const game::ServerTask<T>& task, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!task.IsDone() && std::chrono::steady_clock::now() < end) {
    engine::Runtime::Step(1.0f / 60.0f);
    if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return task.IsDone();
}

}  // namespace testing_support
