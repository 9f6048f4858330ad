// Test helper for the online services: the local game server (with the test modules and its
// fault switches), the game's connection manager signed in to it as one player, and blocking
// calls for other players. Only for test programs that define GM_SERVER_BINARY.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/app/MainThreadDispatcher.h"
#include "engine/objects/GameObject.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"
#include "server/ServerProcess.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace testing_support {

// Calls `start(done)` and waits on this thread for the result (none after ten seconds).
template <class T, class Start>
nakama::Result<T> Blocking(Start start) {
  auto promise = std::make_shared<std::promise<nakama::Result<T>>>();
  auto future = promise->get_future();
  start([promise](const nakama::Result<T>& r) { promise->set_value(r); });
  if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    return nakama::Result<T>::Failure(nakama::Error{0, 0, "no answer in time"});
  }
  return future.get();
}

class ServerPlayer : public EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running()) << server.output();
    game::MainThreadDispatcher::Instance();
    manager.client = NewClient();
    manager.session = SignIn(*manager.client, "player-device-0001");
    ASSERT_NE(manager.session, nullptr);
    manager.isOnline = true;
  }

  std::shared_ptr<nakama::Client> NewClient() const {
    nakama::ClientOptions options;
    options.port = server.port();
    options.serverKey = servertest::ServerProcess::kServerKey;
    return std::make_shared<nakama::Client>(options);
  }
  static std::shared_ptr<nakama::Session> SignIn(nakama::Client& client, const std::string& device) {
    const auto r = Blocking<std::shared_ptr<nakama::Session>>(
        [&](auto done) { client.AuthenticateDevice(device, std::nullopt, true, {}, done); });
    return r.Ok() ? *r.value : nullptr;
  }
  const std::string& PlayerId() const { return manager.session->UserId(); }

  // Steps frames with I/O until the task has ended; false when it did not in time.
  template <class T>
  bool Finish(const std::shared_future<T>& task) {
    return StepUntilWithIo([&] { return game::AsyncTask::IsDone(task); });
  }
  template <class T>
  T Result(const std::shared_future<T>& task) {
    EXPECT_TRUE(Finish(task));
    return task.get();
  }

  ScopedDataDir data;
  servertest::ServerProcess server{servertest::ServerOptions{true, true, {}, {}}};
  engine::GameObject& go = engine::GameObject::Create("Online");
  game::NakamaManager& manager = go.AddComponent<game::NakamaManager>();
};

}  // namespace testing_support
