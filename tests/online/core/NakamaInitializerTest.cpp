// The online start-up against gildmere-server on virtual time: the steps in order 2 s after the
// first frame, the first push of a new player, the bounded wait of the boot, no server address,
// and the pushes when the application goes to the background or quits.
#include "online/core/NakamaInitializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hooks/NotificationSetUp.h"
#include "engine/objects/Runtime.h"
#include "engine/loop/Waits.h"
#include "online/core/StorageSyncFixture.h"
#include "online/services/NakamaNotificationManager.h"

namespace {

using game::NakamaInitializer;

// Each case adds the start-up component with Boot(), moves virtual time on frame by frame, and
// reads the outcome from the log, the component's state or the server's stored copy. Boot() is
// left to the cases because its place matters: some need a Start() or a replaced start-up before
// it, and one needs a Start() after it, to change which object quits first.
class NakamaInitializerTest : public testing_support::StorageSyncFixture {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which calls Start(), so the manager made there begins with the
    // flag already on.
    engine::Settings::SetFlag("nakama.debugLogging", "true");
    NakamaManagerFixture::SetUp();
    records().userData();
    game::NakamaNotificationManager::RegisterWithStartup();
  }
  ~NakamaInitializerTest() override {
    // This body runs before the base destructors, so the provider is dropped and the notification
    // manager destroyed while the fixture's server still exists.
    game::NotificationSetUp::SetProvider({});
    if (game::NakamaNotificationManager* n = game::NakamaNotificationManager::Instance()) {
      engine::Object::DestroyImmediate(&n->gameObject());
    }
  }
  NakamaInitializer& Boot() {
    return engine::GameObject::Create("Boot").AddComponent<NakamaInitializer>();
  }
  // Index of the first line holding the text, or -1.
  int LineOf(const std::string& text) const {
    // Held by value, so the loop and the index it returns refer to one snapshot of the log.
    const auto lines = log.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].message.find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(NakamaInitializerTest, StepsRunInOrderTwoSecondsAfterTheFirstFrameAndTheNewPlayerIsPushed) {
  Start();  // a fresh, signed-out manager, as in the first scene
  NakamaInitializer& online = Boot();
  Step(1);
  EXPECT_TRUE(log.Contains("[NakamaInitializer] ========== Starting Nakama initialization =========="));
  Step(117);  // 1.97 s
  EXPECT_EQ(LineOf("Step 1:"), -1);
  // With the first frame this makes 122 frames, 2.03 s at 60 a second; the check above stood at
  // frame 118. The two checks lie on either side of the 2 s delay.
  Step(4);
  EXPECT_NE(LineOf("[NakamaInitializer] Step 1: Initializing ConnectionStateHandler"), -1);
  ASSERT_TRUE(StepUntilWithIo([&] { return online.IsInitialized(); }));
  // The config line stops before the port, which comes from the running server. The loop puts the
  // component's tag directly before each text, so a text has to follow the tag without a gap.
  const std::vector<std::string> order = {
      "Step 1: Initializing ConnectionStateHandler", "Step 2: Initializing MainThreadDispatcher",
      "Step 3: Loading NakamaConfig",                "Config loaded: 127.0.0.1:",
      "Step 4: Initializing NakamaManager",          "NakamaManager initialized - :  Online: True",
      "Step 5: Initializing StorageSyncManager",     "StorageSyncManager initialized",
      "Step 6: Initializing NakamaNotificationManager", "NakamaNotificationManager initialized",
      "========== Nakama initialization complete =========="};
  // A line that is missing gives -1, which cannot be greater than previous, so the loop below
  // catches an absent step as well as one out of order.
  int previous = -1;
  for (const std::string& line : order) {
    const int at = LineOf("[NakamaInitializer] " + line);
    EXPECT_GT(at, previous) << line;
    previous = at;
  }
  EXPECT_TRUE(online.SyncManager()->IsInitialized());
  EXPECT_TRUE(game::NakamaNotificationManager::Instance()->IsInitialized());
  // The push can end after the start-up reports itself done, so its log line is awaited before the
  // server's copy is read.
  ASSERT_TRUE(StepUntilLogged("Reason: Initial data push for new user"));
  EXPECT_TRUE(StepUntilLogged("[NakamaInitializer] Performing initial sync"));
  EXPECT_EQ(ServerCopy()["data"]["coin"], record().coin);
  EXPECT_FALSE(log.Contains("Failed to create"));
}

TEST_F(NakamaInitializerTest, TheBootsWaitEndsWhenTheStartUpEnds) {
  NakamaInitializer& online = Boot();
  Step(1);
  engine::Coroutine wait = online.StartCoroutine(online.InitializeManually(15));
  // Waits on the coroutine and not on IsInitialized(), so the two checks after it show why the
  // wait ended: the start-up was done, and the limit of 15 s was not reached.
  ASSERT_TRUE(StepUntilWithIo([&] { return !wait.isRunning(); }));
  EXPECT_TRUE(online.IsInitialized());
  EXPECT_FALSE(log.Contains("timed out"));
  // Once done, a later call ends at once.
  engine::Coroutine again = online.StartCoroutine(online.InitializeManually(15));
  // No frame is stepped in between, so the second call has to finish inside StartCoroutine itself.
  EXPECT_FALSE(again.isRunning());
}

TEST_F(NakamaInitializerTest, AWaitThatStartedTheStartUpItselfReportsItsTimeOut) {
  // The replacement is static and outlives this case's objects. It is set before Boot() so the
  // component picks it up, and cleared below before the checks. Its condition stays false, so only
  // the time limit can end the wait.
  NakamaInitializer::SetStartup([](NakamaInitializer&) -> engine::Routine {
    co_await engine::WaitUntil{[] { return false; }};
  });
  NakamaInitializer& online = Boot();
  // Called before the first frame, so this call starts the start-up instead of joining one already
  // running.
  engine::Coroutine wait = online.StartCoroutine(online.InitializeManually(15));
  int frames = 0;
  // The cap of 2000 frames, about 33 s of game time, turns a wait that does not end into a failed
  // check instead of a hang.
  while (wait.isRunning() && frames < 2000) {
    Step();
    ++frames;
  }
  NakamaInitializer::SetStartup({});
  // 15 s is 900 frames at 60 a second; the tolerance of 0.05 s allows three frames either way.
  EXPECT_NEAR(frames * kFrameTime, 15.0f, 0.05f);
  EXPECT_EQ(log.CountContaining("[NakamaInitializer] Nakama initialization timed out after 15 seconds"), 1u);
  EXPECT_TRUE(online.IsInitializing()) << "the start-up goes on";
}

TEST_F(NakamaInitializerTest, WithoutAServerAddressTheGamePlaysOfflineWithOneLineAndNoError) {
  engine::Settings::SetFlag("nakama.host", "");
  // The manager from SetUp was made under the loopback address, so a new one is made after the
  // setting changes.
  Start();
  log.Clear();  // the fixture's own manager swap writes its lines
  NakamaInitializer& online = Boot();
  Step(1);
  // 130 frames are about 2.17 s: the 2 s delay and a few frames for the steps.
  ASSERT_TRUE(StepUntil([&] { return online.IsInitialized(); }, 130));
  // Another 2 s, so that a repeated line or a late error would show up in the counts below.
  Step(120);
  EXPECT_EQ(log.CountContaining("No game server address set (nakama.host); playing offline"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  EXPECT_FALSE(manager->IsOnline());
  EXPECT_FALSE(manager->client) << "no request was made";
}

TEST_F(NakamaInitializerTest, GoingToTheBackgroundOnlinePushesTheSave) {
  NakamaInitializer& online = Boot();
  Step(1);
  ASSERT_TRUE(StepUntilWithIo([&] { return online.IsInitialized(); }));
  // The new player's push has to be over first; otherwise it could carry the changed coins and
  // hide a missing push on pause.
  ASSERT_TRUE(StepUntilLogged("Reason: Initial data push for new user"));
  record().coin = 31337;
  records().TrackChange("coin");
  engine::Runtime::Pause();
  // Checked with no frame stepped since Pause(), so the line has to be written inside the pause
  // call.
  EXPECT_TRUE(log.Contains("[NakamaInitializer] App pausing - pushing data to server"));
  engine::Runtime::Resume();
  ASSERT_TRUE(StepUntilLogged("Reason: App pausing"));
  EXPECT_EQ(ServerCopy()["data"]["coin"], 31337);
}

TEST_F(NakamaInitializerTest, GoingToTheBackgroundOfflinePushesNothing) {
  NakamaInitializer& online = Boot();
  Step(1);
  ASSERT_TRUE(StepUntilWithIo([&] { return online.IsInitialized(); }));
  // Only the flag is changed and the socket is left as it is, so the case tests the flag's effect
  // alone.
  manager->isOnline = false;
  engine::Runtime::Pause();
  engine::Runtime::Resume();
  Settle(1.0f);
  // This text is part of both the handler's own line and the push's reason, so one check rules out
  // both.
  EXPECT_FALSE(log.Contains("App pausing"));
}

TEST_F(NakamaInitializerTest, QuittingWhileOnlinePushesTheSaveAndWaitsForIt) {
  NakamaInitializer& online = Boot();
  Start();  // the connection manager after the start-up's object: its quit clean-up runs second
  Step(1);
  ASSERT_TRUE(StepUntilWithIo([&] { return online.IsInitialized(); }));
  ASSERT_TRUE(StepUntilLogged("Reason: Initial data push for new user"));
  record().level = 23;
  records().TrackChange("level");
  engine::Runtime::Quit();
  // From Quit() to the end no frame is stepped: whatever these checks find was done before Quit()
  // returned.
  EXPECT_TRUE(log.Contains("[NakamaInitializer] App quitting - pushing data to server"));
  EXPECT_TRUE(log.Contains("Reason: App quitting")) << "the quit waits for its push";
  EXPECT_EQ(ServerCopy()["data"]["level"], 23);
}

// The manager made first quits first and is about to close the socket: the push goes before.
TEST_F(NakamaInitializerTest, TheQuitPushGoesBeforeTheConnectionManagerClosesTheSocket) {
  // No Start() follows here, so the manager made in SetUp is older than this component, the
  // reverse of the case above.
  NakamaInitializer& online = Boot();
  Step(1);
  ASSERT_TRUE(StepUntilWithIo([&] { return online.IsInitialized(); }));
  ASSERT_TRUE(StepUntilLogged("Reason: Initial data push for new user"));
  record().malletNumber = 3;
  records().TrackChange("malletNumber");
  engine::Runtime::Quit();
  EXPECT_EQ(log.CountContaining("Reason: App quitting"), 1u) << "one push, whichever quit comes first";
  EXPECT_FALSE(manager->IsOnline());
  // The manager is offline by now, so the new value can be on the server only if the push got
  // through before the close.
  EXPECT_EQ(ServerCopy()["data"]["malletNumber"], 3);
}

}  // namespace
