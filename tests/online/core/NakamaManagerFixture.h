// The connection manager's test world: gildmere-server on loopback, the settings pointing at
// it, a fresh manager per start, and recorders of its events and of the dialogs it asks for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "analytics/Recorder.h"
#include "core/hooks/DialogOpener.h"
#include "core/config/GeneralConfig.h"
#include "core/app/MainThreadDispatcher.h"
#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/system/PlayerPrefs.h"
#include "engine/system/Settings.h"
#include "engine/loop/WallClock.h"
#include "nakama/Session.h"
#include "nakama/Socket.h"
#include "online/core/ConnectionStateHandler.h"
#include "online/core/NakamaGameDataHandler.h"
#include "online/core/NakamaManager.h"
#include "support/EngineFixture.h"
#include "support/LocalGameServer.h"
#include "support/ScopedDataDir.h"

namespace testing_support {



// Records the dialogs the manager asks for.
class RecordingDialogs : public game::DialogOpener {
 public:
  std::vector<game::DialogType> shown;
  std::vector<game::DialogType> closed;
  void ShowDialog(game::DialogType type, std::any, game::DialogType) override { shown.push_back(type); }
  void CloseAllDialogs() override {}
  void CloseDialog(game::DialogType type, bool, bool) override { closed.push_back(type); }
  // Stays true after the first request, even once that dialog is closed, because shown is not
  // emptied.
  bool IsDialogShowing() const override { return !shown.empty(); }
  void MaskAllDlg() override {}
  void CancelMaskAllDlg() override {}
  void OpenBankDlg(float, bool, game::DialogType) override {}
  void OpenGetRewardDlg(float, std::any, game::DialogType) override {}
};

// Gives each case its own server process, data directory and manager, and clears the process-wide
// state (settings, recorder, game data, dialog provider) that would otherwise leak between cases.
// The constructor starts the server, SetUp points the settings at it, and Start() makes a manager
// and hooks up the recorders. Time moves only when a case steps frames, while the server answers
// in real time, so the helpers here step and poll together.
class NakamaManagerFixture : public EngineFixture {
 protected:
  // serverArgs go to gildmere-server's command line.
  explicit NakamaManagerFixture(const std::vector<std::string>& serverArgs = {}) : server({}, serverArgs) {
    game::MainThreadDispatcher::Instance();
    analytics::Recorder::Main().Clear();
    game::GeneralConfig::GameConfig = std::make_shared<game::Config>();
    // Emptied so that a case finding an inventory later knows the game data pass of its own
    // sign-in loaded it.
    game::GeneralConfig::ProductInventory.reset();
    game::NakamaGameDataHandler::ResetForTests();
    Reachable(true);
    // The provider captures this fixture, so the destructor has to clear it before the fixture is
    // gone.
    game::DialogOpener::SetProvider([this] { return &dialogs; });
  }
  ~NakamaManagerFixture() override {
    // Null when a case destroyed the manager itself. The members are still alive in this body, so
    // the server stays up while the remaining waits run out over the 30 s stepped below.
    if (manager) engine::Object::DestroyImmediate(&manager->gameObject());
    // Waits still running (connect limits, back-off waits, dropped connects) end on game time.
    Step(300, 0.1f);
    game::DialogOpener::SetProvider({});
    engine::WallClock::SetOverride({});
    engine::Settings::Reset();
    analytics::Recorder::Main().Clear();
  }
  void SetUp() override {
    // A fatal failure here keeps the case's body from running, so no case runs against a server
    // that did not start.
    ASSERT_TRUE(server.running()) << server.process().output();
    engine::Settings::SetFlag("nakama.scheme", "http");
    engine::Settings::SetFlag("nakama.host", "127.0.0.1");
    engine::Settings::SetFlag("nakama.port", std::to_string(server.process().port()));
    engine::Settings::SetFlag("nakama.serverKey", servertest::ServerProcess::kServerKey);
    // Comes last, so that the manager is made with the server's address already in the settings.
    Start();
  }
  static void Reachable(bool on) {
    engine::Application::SetInternetReachability(on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : engine::NetworkReachability::NotReachable);
  }
  // A new start of the game: a fresh manager (stored settings and the device id stay).
  void Start() {
    // The old manager goes first, so two of them do not live side by side. Its handlers go with
    // it, which is why they are added anew below.
    if (manager) engine::Object::DestroyImmediate(&manager->gameObject());
    manager = &engine::GameObject::Create("NakamaManager").AddComponent<game::NakamaManager>();
    // From here the lists and the count cover the new manager alone; a case that restarts counts
    // only what happened since.
    statuses.clear();
    failures.clear();
    successes = 0;
    manager->OnChangeStatus.Add([this](const std::string& s) { statuses.push_back(s); });
    manager->OnAuthenticationFailed.Add([this](const std::string& s) { failures.push_back(s); });
    manager->OnAuthenticationSuccess.Add([this] {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      ++successes;
    });
  }
  bool SignIn() {
    game::ServerTask<bool> task = manager->Initialize();
    EXPECT_TRUE(FinishTask(task));
    // The success event is posted: one more frame hands it over.
    Step(2);
    // EXPECT_TRUE above does not stop the method, so IsDone() guards the result of a task that ran
    // out of time.
    return task.IsDone() && task.Result();
  }
  // Compares whole strings, so a status that merely contains the text is not counted.
  int Count(const std::string& status) const { return static_cast<int>(std::count(statuses.begin(), statuses.end(), status)); }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : analytics::Recorder::Main().Events()) names.push_back(e.name);
    return names;
  }
  bool StepUntilOnline(bool online) {
    // The limit is 10 s of real time, since the socket's traffic does not follow game time; the
    // short sleep gives the I/O threads room to run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (manager->IsOnline() != online && std::chrono::steady_clock::now() < end) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, so a change in the very last step still counts.
    return manager->IsOnline() == online;
  }

  // The status raised by a sign-in with the device id. Its count tells such a sign-in from one
  // that used stored tokens.
  static constexpr const char* kSignUp = "ثبت نام ...";
  // Declared before the server, so the directory exists when the server starts and is removed only
  // after the server is gone.
  ScopedDataDir dataDir;
  LocalGameServer server;
  RecordingDialogs dialogs;
  game::NakamaManager* manager = nullptr;
  std::vector<std::string> statuses;
  std::vector<std::string> failures;
  int successes = 0;
  // Taken when the fixture is built, on the thread that also runs the case and its frames.
  std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace testing_support
