// Shared set-up of the logging tests: a boot object with the frame loop, the development
// switches as shipped, online, a fixed local clock, and crash reports recorded instead of sent.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/log/DebugToScreen.h"
#include "core/log/DebugUtils.h"
#include "core/app/MainThreadDispatcher.h"
#include "core/config/TestConfig.h"
#include "core/app/UpdateManager.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/loop/Time.h"
#include "engine/loop/WallClock.h"
#include "support/EngineFixture.h"

namespace logging_test {

struct RecordedReport {
  std::string text;
  std::thread::id thread;
};

// 2024-03-05 14:07:09.042 local (the zone is fixed at UTC).
inline const engine::DateParts kNow{2024, 3, 5, 14, 7, 9, 42};
inline constexpr const char* kNowText = "2024-03-05 14:07:09,042";

class CrashReportFixture : public testing_support::EngineFixture {
 protected:
  CrashReportFixture() {
    // An earlier test in the process may have started the hook and left it on a log stream
    // the engine reset has since emptied, or left worker lines waiting for the main thread.
    game::DebugUtils::Reset();
    game::DebugToScreen::Reset();
    game::MainThreadDispatcher::Instance();
    Step();
    game::TestConfig::isCommitBugToServer = true;
    game::TestConfig::isShowBugWindow = false;
    game::TestConfig::isEnableDebug = false;
    engine::Application::SetInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::WallClock::SetTimeZoneOffset(std::chrono::minutes(0));
    const int64_t now = engine::WallClock::TicksFromParts(kNow);
    engine::WallClock::SetOverride([now] { return now; });
    boot = &engine::GameObject::Create("InitGame");
    engine::Object::DontDestroyOnLoad(boot);
    boot->AddComponent<game::UpdateManager>();
    game::DebugUtils::SetReportSender([this](const std::string& report) {
      reports.push_back({report, std::this_thread::get_id()});
    });
  }

  ~CrashReportFixture() override {
    game::DebugUtils::Reset();
    game::DebugToScreen::Reset();
    game::TestConfig::isCommitBugToServer = true;
    game::TestConfig::isShowBugWindow = false;
    game::TestConfig::isEnableDebug = false;
    engine::WallClock::SetOverride({});
    engine::WallClock::SetTimeZoneOffset(std::nullopt);
    engine::Application::Reset();
  }

  // Logs the exception the way a failing server continuation does, on a thread of its own.
  static void LogExceptionOnWorker(const std::string& what) {
    std::thread([what] { engine::Debug::LogException(std::runtime_error(what)); }).join();
  }

  static void StepUntilTime(float seconds) {
    StepUntil([seconds] { return engine::Time::time() >= seconds; }, 1'000'000);
  }

  std::vector<std::string> ReportTexts() const {
    std::vector<std::string> texts;
    for (const auto& report : reports) texts.push_back(report.text);
    return texts;
  }

  engine::GameObject* boot = nullptr;
  std::vector<RecordedReport> reports;
  const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace logging_test
