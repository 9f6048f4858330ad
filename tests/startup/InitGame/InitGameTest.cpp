// The boot sequence on the real start scene: the services its wake brings up, the loading steps
// one per frame with the bar, the online wait, the hand-over to the start menu 2.3 s later, the
// day-pass events, the store retry and the back key.
#include "startup/InitGame/InitGame.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/BootSceneFixture.h"
#include "analytics/FireBaseMessaging.h"
#include "analytics/Recorder.h"
#include "core/app/ApplicationLifecycleManager.h"
#include "core/assets/AudioManager.h"
#include "core/types/DialogType.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/SceneTransManager.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/loop/LoadingPriority.h"
#include "engine/system/Permission.h"
#include "engine/render/Screen.h"
#include "engine/loop/Waits.h"
#include "engine/loop/WallClock.h"
#include "engine/ui/Slider.h"
#include "levelui/TutorialManager.h"
#include "notify/LocalNotifications.h"
#include "online/core/NakamaInitializer.h"
#include "progression/LifeManager.h"
#include "engine/objects/SceneManager.h"
#include "support/BusRecorder.h"

namespace {

using game::InitGame;
using testing_support::BootSceneFixture;

// One step for each entry of the dialog list, the None entry included, and three more. The tests
// below read the 33rd bar value, so the sum must be at least 33.
constexpr int kSteps = static_cast<int>(game::kAllDialogTypes.size()) + 3;

// Each step adds 1/36 to the starting value, capped at a full bar. From a start of 0.1, 32 steps
// give about 0.989, and 33 would give about 1.017, so the cap applies from there on.
float BarAfter(int steps) { return std::min(1.0f, InitGame::kLoadingBarStart + static_cast<float>(steps) / 36.0f); }

class InitGameTest : public BootSceneFixture {
 protected:
  // Steps one frame at a time, noting the step count after each, until the loading has ended.
  std::vector<int> StepCountsUntilLoaded(int maxFrames = 3000) {
    // Entry i is the count after frame i + 1, so the list begins with zeros while no step has run.
    // It is empty if the loading had already ended, and running out of maxFrames returns it
    // without any sign, so callers check its contents or the event.
    std::vector<int> counts;
    for (int i = 0; i < maxFrames && EventCount("GameLoaded") == 0; ++i) {
      Step();
      counts.push_back(boot()._resCount);
    }
    return counts;
  }
};

TEST_F(InitGameTest, WakeBringsUpTheServicesOnTheBootObject) {
  // The size is set before the boot because the wake derives the camera's size from height over
  // width: 1920 / 1080 * 3.8 is about 6.756.
  engine::Screen::SetResolution(1080, 1920);
  Boot();
  InitGame& init = boot();
  EXPECT_NE(init.GetComponent<game::UpdateManager>(), nullptr);
  EXPECT_NE(init.GetComponent<game::ApplicationLifecycleManager>(), nullptr);
  EXPECT_NE(init.GetComponent<game::NakamaInitializer>(), nullptr);
  EXPECT_EQ(game::NakamaInitializer::Instance(), init.GetComponent<game::NakamaInitializer>());
  EXPECT_NEAR(engine::Camera::main()->orthographicSize(), 1920.0f / 1080.0f * 3.8f, 1e-4f);
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(engine::LoadingPriority::background(), engine::ThreadPriority::High);
  // No frame has been stepped yet, so the bar still stands at its starting value.
  EXPECT_FLOAT_EQ(init.loadingBar->value(), 0.1f);
  EXPECT_FALSE(init.mainSceneUI->activeSelf());
  EXPECT_TRUE(init.isStarting);
  EXPECT_TRUE(init.EnterGameFirstGame) << "a fresh data folder gives a fresh record";
}

TEST_F(InitGameTest, LivesRecoverFromTheBootOnAndInTheScenesAfterIt) {
  // With the clock held at one instant, the time passed since a life was used is exactly what the
  // test writes into the record.
  engine::WallClock::SetOverride([] { return engine::WallClock::TicksFromUnixSeconds(1'800'000'000); });
  game::UserData record;
  record.life = 2;
  game::UserDataManager::Instance().SetUserData(record);
  game::UserDataManager::Instance().Save(false);
  // Dropping the manager after the save makes the boot read the record back from the saved data
  // instead of finding it in memory.
  game::UserDataManager::Reset();
  Boot();
  game::LifeManager* lives = game::LifeManager::Instance();
  ASSERT_NE(lives, nullptr);
  EXPECT_NE(&lives->gameObject(), &boot().gameObject()) << "its own object, so a second copy never takes the boot";
  Step();
  // The loaded record (no clock running) is filled up by the service's start.
  EXPECT_EQ(game::UserDataManager::Instance().userData().life, 5);

  game::UserData& live = game::UserDataManager::Instance().userData();
  live.life = 3;
  // A clock that started 1800 seconds ago is worth one life, so the 3 set above becomes 4 once the
  // next scene runs.
  live.lifeConsumeTime = game::LifeManager::LocalSeconds() - 1800;
  engine::SceneManager::LoadScene("CastleScene");
  Step(2);
  EXPECT_EQ(game::LifeManager::Instance(), lives) << "kept across the scene load";
  EXPECT_EQ(live.life, 4);
  // The record is still being used under the held clock, so outstanding saves are finished before
  // the override, which is shared by all tests in the process, is removed.
  game::UserDataManager::Instance().WaitForSaves();
  engine::WallClock::SetOverride({});
}

TEST_F(InitGameTest, LoadingRunsOneStepPerFrameWithTheBarArithmetic) {
  Boot();
  std::vector<float> bars;
  // A bar value is kept only for frames in which the count rose, so bars[n - 1] is the bar after
  // step n. The frame limit ends the loop if the loading stalls, and the size check below then
  // fails.
  for (int i = 0; i < 3000 && boot()._resCount < kSteps; ++i) {
    const int before = boot()._resCount;
    Step();
    const int after = boot()._resCount;
    ASSERT_LE(after - before, 1) << "two steps in one frame";
    if (after > before) bars.push_back(boot().loadingBar->value());
  }
  ASSERT_EQ(static_cast<int>(bars.size()), kSteps);
  EXPECT_NEAR(bars[0], 0.1f + 1.0f / 36.0f, 1e-5f);
  // The 32nd step gives 0.1 + 0.889 = 0.989, the last value below full. One more step passes 1 and
  // is cut to it.
  EXPECT_NEAR(bars[31], 0.1f + 32.0f / 36.0f, 1e-5f);
  EXPECT_LT(bars[31], 1.0f);
  EXPECT_FLOAT_EQ(bars[32], 1.0f) << "full after the 33rd step";
  EXPECT_FLOAT_EQ(bars.back(), 1.0f) << "and stays full";
  for (int step = 1; step <= kSteps; ++step) EXPECT_NEAR(bars[step - 1], BarAfter(step), 1e-5f) << step;

  // What the steps made: the curtain, the tutorials under "UI" and every dialog kind.
  EXPECT_NE(game::SceneTransManager::Instance(), nullptr);
  ASSERT_NE(game::TutorialManager::Instance(), nullptr);
  EXPECT_EQ(game::TutorialManager::Instance()->transform().parent()->gameObject().name(), "UI");
  for (game::DialogType type : game::kAllDialogTypes) {
    // None has its share in the step count but names no dialog, so there is nothing to look up.
    if (type == game::DialogType::None) continue;
    EXPECT_NE(game::DialogManagerTemp::Instance()->GetDialog(type), nullptr) << game::DialogTypeName(type);
  }
  EXPECT_NE(game::AudioManager::Instance(), nullptr);
  EXPECT_EQ(game::AudioManager::Instance()->PlayingMusicName, "music_main");
}

TEST_F(InitGameTest, StepsRunInConsecutiveFramesAndLoadingEndsAfterTheOnlineWait) {
  Boot();
  const std::vector<int> counts = StepCountsUntilLoaded();
  ASSERT_FALSE(counts.empty());
  // The last entry comes from the frame in which the loading ended, so a step taken during or
  // after the online wait would make it larger than kSteps. Being above zero, it also stops the
  // search for the first step below from running past the end.
  ASSERT_EQ(counts.back(), kSteps) << "no step after the online wait";
  // From the first step on, each frame adds one until the last.
  std::size_t first = 0;
  while (counts[first] == 0) ++first;
  // With counts of 0, 0, 1, 2 and so on, first is 2, so step 1 is read at index 2 and step 2 at
  // index 3. A frame without a step would repeat a number and shift the rest.
  for (int step = 1; step <= kSteps; ++step) EXPECT_EQ(counts[first + step - 1], step);
  EXPECT_TRUE(log.Contains("InitGame: GameLoaded"));
  EXPECT_FALSE(boot().loadingBar->gameObject().activeSelf());
  EXPECT_EQ(boot().LogoImage->parent(), boot().CastleUI.get());
}

TEST_F(InitGameTest, StartMenuComesTwoPointThreeSecondsAfterLoadingEnds) {
  Boot();
  StepCountsUntilLoaded();
  ASSERT_EQ(EventCount("GameLoaded"), 1);
  // The division drops the fraction of a frame, so the menu is checked two frames before this
  // count and two after it, not on the exact frame. At 60 frames a second 2.3 s is about 138
  // frames, which puts the checks near 136 and 140.
  const int handOverFrames = static_cast<int>(InitGame::kHandOverSeconds / kFrameTime);
  Step(handOverFrames - 2);
  EXPECT_FALSE(MenuShown());
  EXPECT_TRUE(boot().isStarting);
  Step(4);
  EXPECT_TRUE(MenuShown());
  EXPECT_FALSE(boot().isStarting);
  EXPECT_TRUE(log.Contains("InitGame: start menu shown"));
}

TEST_F(InitGameTest, OnlineWaitEndsAfterFifteenSecondsWhenTheStartUpHangs) {
  // The replacement waits on a condition that never holds, so the online start-up can't finish. It
  // is put in place before Boot because the start-up is already running when the loading steps
  // end.
  game::NakamaInitializer::SetStartup([](game::NakamaInitializer&) -> engine::Routine {
    co_await engine::WaitUntil{[] { return false; }};
  });
  Boot();
  // Frames are counted only from the end of the last loading step, so the time measured is the
  // online wait alone.
  ASSERT_TRUE(StepUntil([] { return boot()._resCount == kSteps; }));
  int frames = 0;
  while (EventCount("GameLoaded") == 0 && frames < 2000) {
    Step();
    ++frames;
  }
  // The tolerance allows for whole frames. At 60 frames a second fifteen seconds is about 900
  // frames, well within the loop's limit of 2000.
  EXPECT_NEAR(frames * kFrameTime, InitGame::kOnlineWaitSeconds, 0.1f);
  // The start-up was already running when the boot began to wait: the wait ends without a line.
  EXPECT_FALSE(log.Contains("timed out"));
  EXPECT_TRUE(game::NakamaInitializer::Instance()->IsInitializing()) << "the start-up is not cancelled";
  EXPECT_TRUE(StepUntilMenu());
}

TEST_F(InitGameTest, TutorialProgressTwoPreloadsTheGameSceneInstead) {
  game::UserData record;
  record.tutorialProgress = 2;
  // The progress has to be in the saved data before the boot, since the loading chooses which
  // scene to preload from the record it reads.
  game::UserDataManager::Instance().SetUserData(record);
  game::UserDataManager::Instance().Save(false);
  game::UserDataManager::Reset();
  Boot();
  // The choice has been made by the third step, so the test need not wait for the dialogs to be
  // built.
  ASSERT_TRUE(StepUntil([] { return boot()._resCount >= 3; }));
  EXPECT_TRUE(boot().asyncGameScene);
  EXPECT_FALSE(boot().asyncMainScene);
  // Thirty more frames give a preload that activates itself the chance to switch scenes, which
  // must not happen.
  Step(30);
  EXPECT_EQ(ActiveScene(), "StartScene") << "held until the play button";
}

TEST_F(InitGameTest, NotificationPermissionIsSettledAtTheEndOfLoading) {
  struct Case {
    int sdkLevel;
    engine::PermissionAnswer answer;
    bool expected;
    std::size_t requests;
  };
  // Below level 33 the permission counts as given without a request, even though the prepared
  // answer is Denied. From 33 on, it is asked for once and the answer decides.
  const Case cases[] = {
      {32, engine::PermissionAnswer::Denied, true, 0},
      {33, engine::PermissionAnswer::Granted, true, 1},
      {34, engine::PermissionAnswer::Denied, false, 1},
      {34, engine::PermissionAnswer::DeniedAndDontAskAgain, false, 1},
  };
  for (const Case& c : cases) {
    Restart();
    analytics::Recorder::Main().Clear();
    // The flag starts as the opposite of the expected result, so a boot that never writes it fails
    // the case.
    game::GeneralConfig::HasNotificationPermission = !c.expected;
    engine::Permission::SetSdkLevel(c.sdkLevel);
    engine::Permission::SetAnswer(std::string(engine::Permission::PostNotifications), c.answer);
    ASSERT_TRUE(StepUntilMenu());
    EXPECT_EQ(game::GeneralConfig::HasNotificationPermission, c.expected) << c.sdkLevel;
    EXPECT_EQ(engine::Permission::Requests().size(), c.requests) << c.sdkLevel;
  }
}

// The reminders' channel is there from the wake on, before any pause; the loading cancels what
// the last run left scheduled. The analytics client is started once, and the push component is
// there to keep the token.
TEST_F(InitGameTest, TheBootRegistersTheChannelCancelsLeftRemindersAndStartsAnalyticsAndPush) {
  // This channel is given no name, so finding a single named channel after the boot shows that the
  // boot's registration took its place and did not add a second one.
  notify::Channel old;
  old.id = "default_channel";
  notify::LocalNotifications::RegisterNotificationChannel(old);
  notify::Notification left;
  // A reminder due a day from now can't come due during the test, so if it is gone at the end, it
  // was cancelled.
  left.fireTime = engine::WallClock::LocalTicks() + engine::WallClock::kTicksPerDay;
  ASSERT_GT(notify::LocalNotifications::SendNotification(left, "default_channel"), 0);

  Boot();
  const std::vector<notify::Channel> channels = notify::LocalNotifications::Channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].name, "Default Channel");
  EXPECT_EQ(channels[0].description, "Generic Game notifications");
  EXPECT_EQ(channels[0].importance, notify::Importance::Default);
  EXPECT_EQ(notify::LocalNotifications::Notifications().size(), 1u) << "kept until the loading";
  ASSERT_TRUE(StepUntilMenu());
  EXPECT_TRUE(notify::LocalNotifications::Notifications().empty());
  EXPECT_EQ(analytics::Recorder::Main().InitializeCount(), 1);
  ASSERT_NE(game::FireBaseMessaging::Instance(), nullptr);
  EXPECT_TRUE(game::FireBaseMessaging::Instance()->IsFirebaseReady());
}

// 3.5 days after the first download the days 1, 2 and 3 have passed.
TEST_F(InitGameTest, DayPassEventsOnTheFirstStartOfADayAndNoneOnTheSecond) {
  // Ticks are 100 nanoseconds long, so ten million of them make the second in which
  // FirstDownloadTime is kept.
  const int64_t now = engine::WallClock::LocalTicks() / 10'000'000;
  game::UserDataManager::Instance().Load();
  game::UserData& record = game::UserDataManager::Instance().userData();
  record.FirstDownloadTime = now - static_cast<int64_t>(3.5 * 86400);
  // The events report the level before the current one, so a record at level 12 sends 11 for each
  // day.
  record.level = 12;
  game::UserDataManager::Instance().Save(false);
  game::UserDataManager::Reset();

  Boot();
  ASSERT_TRUE(StepUntil([] { return boot()._resCount >= 3; }));
  std::vector<std::map<std::string, std::string>> sent;
  for (const analytics::Event& e : analytics::Recorder::Main().Events()) {
    if (e.name == "DayPassLevel") sent.push_back(e.attributes);
  }
  const std::vector<std::map<std::string, std::string>> expected = {
      {{"Day1PassLevel", "11"}}, {{"Day2PassLevel", "11"}}, {{"Day3PassLevel", "11"}}};
  // Whole lists are compared, so a missing day, an extra one or a different order fails.
  EXPECT_EQ(sent, expected);
  const std::vector<bool> flags = game::UserDataManager::Instance().userData().DayPassLevelSend;
  ASSERT_EQ(flags.size(), 9u);
  // Flag i belongs to day i + 1: days 1 to 3 are marked as sent, while day 4 is still to come
  // after 3.5 days.
  EXPECT_EQ(std::vector<bool>(flags.begin(), flags.begin() + 4), (std::vector<bool>{true, true, true, false}));

  // Clearing the recorder leaves only what the second start sends. The flags saved by the first
  // start must keep it silent.
  analytics::Recorder::Main().Clear();
  Restart();
  ASSERT_TRUE(StepUntil([] { return boot()._resCount >= 3; }));
  EXPECT_EQ(EventCount("DayPassLevel"), 0) << "each day count is sent once over all starts";
}

TEST_F(InitGameTest, NoDayPassEventsWithoutAFirstDownloadTime) {
  game::UserDataManager::Instance().Load();
  // Zero stands for an unknown first download. Read as a time, it would lie decades back and every
  // day count would have passed.
  game::UserDataManager::Instance().userData().FirstDownloadTime = 0;
  game::UserDataManager::Instance().Save(false);
  game::UserDataManager::Reset();
  Boot();
  ASSERT_TRUE(StepUntil([] { return boot()._resCount >= 3; }));
  EXPECT_EQ(EventCount("DayPassLevel"), 0);
}

TEST_F(InitGameTest, StoreInitialisationIsRetriedEveryTenSecondsOnlyWhileOnline) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Boot();
  // Twenty-five seconds cover two retry times, so both must have been skipped for lack of a
  // network.
  Step(static_cast<int>(25.0f / kFrameTime));
  EXPECT_EQ(EventCount("iap_init_started"), 0);

  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  Restart();
  // The facade starts the store itself; with no store answering, the retry tries again.
  Step(static_cast<int>(9.9f / kFrameTime));
  // The moments are counted from the restart: one start by 9.9 s, the second by 10.2 s and the
  // third by 20.2 s, each checked just before or after a ten-second mark.
  EXPECT_EQ(EventCount("iap_init_started"), 1);
  Step(static_cast<int>(0.3f / kFrameTime));
  EXPECT_EQ(EventCount("iap_init_started"), 2);
  Step(static_cast<int>(10.0f / kFrameTime));
  EXPECT_EQ(EventCount("iap_init_started"), 3);
  engine::Application::Reset();
}

TEST_F(InitGameTest, BackKeySendsPressEscUnlessATutorialShows) {
  Boot();
  auto& bus = testing_support::BusRecorder::Create({game::MessageDispatcherType::PressEsc});
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  // The injected key counts as pressed for one frame only, so the second step, with no new key,
  // must send nothing.
  Step();
  EXPECT_EQ(bus.Count(game::MessageDispatcherType::PressEsc), 1);
  Step();
  EXPECT_EQ(bus.Count(game::MessageDispatcherType::PressEsc), 1) << "once per press";
  game::GlobalVariables::ShowingTutorial = true;
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  Step();
  EXPECT_EQ(bus.Count(game::MessageDispatcherType::PressEsc), 1);
}

TEST_F(InitGameTest, StartLoadDataRunsTheLoadingAgain) {
  Boot();
  ASSERT_TRUE(StepUntilMenu());
  const int before = boot()._resCount;
  game::MessageDispatcher::Instance().SendMessage(game::MessageDispatcherType::StartLoadData);
  Step(static_cast<int>(0.2f / kFrameTime));
  // The count is not set back for the second run but goes on from where the first ended. Counted
  // from zero, the few frames of 0.2 s could not bring it above the old total.
  EXPECT_GT(boot()._resCount, before);
  boot().isHotFixConnected = true;
  game::MessageDispatcher::Instance().SendMessage(game::MessageDispatcherType::StartLoadData);
  // The flag is read with no frame in between, so the message has to be handled within SendMessage
  // itself and not by a later update.
  EXPECT_TRUE(boot().CanContinue);
}

}  // namespace
