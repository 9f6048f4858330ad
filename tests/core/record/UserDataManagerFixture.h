// Test fixture for the player record manager: a fresh data folder, a fixed clock (13:30 in
// Tehran on 27 December 2026), app version 1.2.3 and a boot object; with file helpers.
#pragma once

#include <any>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/Recorder.h"
#include "core/record/DayStamp.h"
#include "core/record/FileIOHelper.h"
#include "core/events/MessageDispatcherType.h"
#include "core/app/GlobalVariables.h"
#include "core/record/SaveFileSchema.h"
#include "core/config/TestConfig.h"
#include "core/record/UserDataManager.h"
#include "core/record/UserDataSamples.h"
#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Settings.h"
#include "engine/loop/WallClock.h"
#include "startup/InitGame/InitGame.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace core_test {

namespace fs = std::filesystem;

inline constexpr const char* kPassword = "Crumbleworth.Mist.Oskerva@4736";

// Counts the bus messages that tell the friend list a new day has begun.
class RefreshListener : public engine::Component {
 public:
  void OnRefresh(game::MessageDispatcherType, const std::any&) { ++count; }
  int count = 0;
};

// Both readers wait for the background writer first, as the game's own reader does.
inline std::string ReadBytes(const fs::path& file) {
  game::FileIOHelper::Instance().Flush();
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  game::FileIOHelper::Instance().Flush();  // no save still waiting lands over these bytes
  std::ofstream(file, std::ios::binary) << bytes;
}

// The files moved aside next to `file`.
inline std::vector<fs::path> MovedAside(const fs::path& file) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(file.filename().string() + ".") && name.ends_with(".corrupt")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// The record stored in a save file, read with the given password.
inline game::UserData ReadSave(const fs::path& file, const std::string& password) {
  game::FileIOHelper::Instance().Flush();
  const store::NrbfReader reader(game::SaveFileSchema::Types());
  const auto root = game::FileIOHelper::ReadEncrypted(file.string(), game::DesEncryption(password), reader);
  return store::NrbfDecode<game::UserData>(*root);
}

class UserDataManagerTest : public testing_support::EngineFixture {
 protected:
  UserDataManagerTest() {
    engine::WallClock::SetTimeZoneOffset(std::chrono::minutes(210));
    engine::WallClock::SetOverride([this] { return utcNow; });
    engine::Application::SetVersion("1.2.3");
    game::UserDataManager::Reset();
    game::GlobalVariables::Reset();
    analytics::Recorder::Main().Clear();
    boot = &engine::GameObject::Create("InitGame").AddComponent<game::InitGame>();
    // The boot object's wake loads the record: start every test from an empty data folder.
    game::FileIOHelper::Instance().Flush();
    std::error_code ec;
    fs::remove(SavePath(), ec);
    fs::remove(VersionPath(), ec);
    game::UserDataManager::Reset();
    boot->EnterGameFirstGame = false;
    analytics::Recorder::Main().Clear();
  }

  ~UserDataManagerTest() override {
    game::UserDataManager::Reset();
    game::GlobalVariables::Reset();
    game::TestConfig::active = false;
    game::TestConfig::levelPlus = true;
    engine::Settings::Reset();
    engine::Application::SetVersion("");
    engine::WallClock::SetOverride({});
    engine::WallClock::SetTimeZoneOffset(std::nullopt);
  }

  static game::UserDataManager& Manager() { return game::UserDataManager::Instance(); }

 public:
  fs::path SavePath() const { return dataDir.path() / "GameData.dat"; }
  fs::path VersionPath() const { return dataDir.path() / "VersionData.dat"; }

  // A record of this system saved on today's date by the running version, with a running
  // unlimited-lives period, so that a load leaves it as it is apart from its own stamps.
  game::UserData SavedToday() const {
    game::UserData d = FullRecord();
    const game::DayStamp today = game::DayStamp::Today();
    d.SaveYear = today.year;
    d.SaveMonth = today.month;
    d.SaveDate = today.day;
    d.nowVersion = "1.2.3";
    d.unlimitedLifeStartTM = engine::WallClock::UnixSeconds() - 60;
    return d;
  }

  // Writes a record as the save file, as an earlier run would have left it.
  void StoreSave(const game::UserData& record) {
    game::FileIOHelper::Instance().InitDesEnc(kPassword);
    game::FileIOHelper::Instance().SaveFile(SavePath().string(), record);
  }

  void NextDay() { utcNow += engine::WallClock::kTicksPerDay; }

protected:
  testing_support::ScopedDataDir dataDir;
  // 2026-12-27 10:00 UTC, 13:30 local.
  int64_t utcNow = engine::WallClock::TicksFromParts({2026, 12, 27, 10, 0, 0});
  game::InitGame* boot = nullptr;
};

}  // namespace core_test
