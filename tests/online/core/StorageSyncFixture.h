// The save sync's test world: the connection manager signed in to gildmere-server, a fresh
// player record, verbose online lines on (the sync's decisions are read from them), and helpers
// that read the server's copy of the record and write one as another device would.
#pragma once

#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/record/UserDataManager.h"
#include "engine/system/PlayerPrefs.h"
#include "online/core/NakamaManagerFixture.h"
#include "online/core/StorageSyncManager.h"
#include "online/core/UserDTO.h"

namespace testing_support {

class StorageSyncFixture : public NakamaManagerFixture {
 protected:
  explicit StorageSyncFixture(const std::vector<std::string>& serverArgs = {}) : NakamaManagerFixture(serverArgs) {
    game::UserDataManager::Reset();
  }
  ~StorageSyncFixture() override {
    if (game::StorageSyncManager* live = game::StorageSyncManager::Existing()) {
      engine::Object::DestroyImmediate(&live->gameObject());
    }
    game::UserDataManager::Reset();
  }

  void SetUp() override {
    engine::Settings::SetFlag("nakama.debugLogging", "true");
    NakamaManagerFixture::SetUp();
    records().userData();
    engine::PlayerPrefs::DeleteKey(game::StorageSyncManager::CacheDateTimeKey);
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(StepUntilOnline(true));
    sync = game::StorageSyncManager::Instance();
  }

  // A failed test shows what the sync wrote.
  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& line : log.Lines()) std::cerr << line.message << "\n";
  }

  static game::UserDataManager& records() { return game::UserDataManager::Instance(); }
  static game::UserData& record() { return records().userData(); }

  // The start-up's step 5: the sign-in comparison follows 0.5 s later.
  void StartSync() { sync->Initialize(manager, game::NakamaConfig::GetDefault(), nullptr); }

  // Steps frames, with real time between them for loopback I/O, until a log line holds the text.
  bool StepUntilLogged(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(20)) {
    return StepUntilWithIo([&] { return log.Contains(text); }, limit);
  }
  static bool StepUntilWithIo(const std::function<bool()>& condition,
                              std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < end) StepWithIo();
    return condition();
  }
  // Game time with I/O, so a push that would follow has its chance to show.
  void Settle(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrameTime); ++i) StepWithIo();
  }
  static void StepWithIo() {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // The pushes that reached the server, by their success lines.
  std::size_t Pushes() const { return log.CountContaining("Delta push successful") + log.CountContaining("Pushed to server"); }
  std::size_t PushesFor(const std::string& reason) const { return log.CountContaining("Reason: " + reason); }

  std::string Token() const { return manager->session->AuthToken(); }
  // What the server holds for this player ({} when nothing).
  nlohmann::json ServerCopy() { return server.process().Rpc(Token(), "fetch_user_data_rpc"); }
  int64_t ServerTime() { return ServerCopy().value("lastUpdateTime", int64_t{0}); }
  // Another device's push of a whole record; returns the server's time of it.
  int64_t WriteServerCopy(const game::UserData& data) {
    const nlohmann::json copy = nlohmann::json::parse(game::UserDTO::FromUserData(data).ToJson());
    const nlohmann::json answer =
        server.process().Rpc(Token(), "update_user_data_rpc", {{"data", copy}, {"reason", "other device"}, {"lastSyncTime", 0}});
    return answer.value("updateTime", int64_t{0});
  }
  static void SetCacheTime(int64_t time) {
    engine::PlayerPrefs::SetString(game::StorageSyncManager::CacheDateTimeKey, std::to_string(time));
  }

  game::StorageSyncManager* sync = nullptr;
};

}  // namespace testing_support
