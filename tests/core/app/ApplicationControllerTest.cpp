// Pause, resume and quit: the save with notification, the reminders and the quit stamp, in
// their order, with and without an outside activity in front.
#include "core/app/ApplicationController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "legacy/AppServiceAnswers.h"
#include "legacy/NotificationManager.h"
#include "core/app/GlobalVariables.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/loop/WallClock.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::WallClock;
using game::ApplicationController;
using game::GlobalVariables;
using game::NotificationManager;
using game::UserDataManager;

// 2026-03-01 08:00 UTC; the device is 3 h 30 min ahead.
const int64_t kUtcNow = WallClock::TicksFromParts({2026, 3, 1, 8, 0, 0});
// 210 minutes are added in ticks, which makes it 11:30 on the same day.
const int64_t kLocalNow = kUtcNow + 210LL * 60 * WallClock::kTicksPerSecond;

// The controller works on static managers, so each test starts and ends by resetting them. Order
// is checked through the journal: an entry holds the number of reminders and the quit stamp at the
// moment of the save, so "reminders=0" followed by seven reminders shows that saving came first.
class ApplicationControllerTest : public testing_support::EngineFixture {
 protected:
  ApplicationControllerTest() {
    // A fixed clock and offset make the quit stamp exact and the number of reminders repeatable.
    WallClock::SetOverride([] { return kUtcNow; });
    WallClock::SetTimeZoneOffset(std::chrono::minutes(210));
    UserDataManager::Reset();
    GlobalVariables::Reset();
    NotificationManager::UnregisterAllNotifications();
    game::AppServiceAnswers::Register();
    UserDataManager::Instance().SetUserData(game::UserData{});
    UserDataManager::Instance().InitDesEncrypt({});  // the password from the settings
    // Each save with notification notes what had happened by then.
    UserDataManager::Instance().UserDataCached.Add([this] {
      journal.push_back("save(reminders=" + std::to_string(NotificationManager::ScheduledIds().size()) +
                        ", quit=" + std::to_string(UserDataManager::Instance().userData().LastQuitTime) + ")");
    });
  }
  // Puts back the real clock and time zone as well, since both overrides would otherwise reach
  // later tests.
  ~ApplicationControllerTest() override {
    UserDataManager::Reset();
    GlobalVariables::Reset();
    NotificationManager::UnregisterAllNotifications();
    WallClock::SetOverride({});
    WallClock::SetTimeZoneOffset(std::nullopt);
  }

  static std::size_t Reminders() { return NotificationManager::ScheduledIds().size(); }

  // Members are built before the constructor's body runs, so the directory is in place before the
  // managers are set up. The save file is expected in it.
  testing_support::ScopedDataDir dataDir;
  std::vector<std::string> journal;
};

TEST_F(ApplicationControllerTest, AnOrdinaryPauseSavesThenSchedulesAndResumeCancels) {
  ApplicationController::ProcessApplicationPause(true);
  // The 0 for quit shows that a pause does not stamp the quit time.
  EXPECT_EQ(journal, std::vector<std::string>{"save(reminders=0, quit=0)"});
  EXPECT_EQ(Reminders(), 7u) << "day 2 to play, six reward days";
  EXPECT_TRUE(std::filesystem::exists(dataDir.path() / "GameData.dat"));

  ApplicationController::ProcessApplicationPause(false);
  EXPECT_EQ(Reminders(), 0u);
  EXPECT_EQ(journal.size(), 1u) << "coming back does not save";
  EXPECT_TRUE(GlobalVariables::ResumeFromDesktop);
}

TEST_F(ApplicationControllerTest, APauseForAnOutsideActivitySavesButSchedulesNothing) {
  // False means an outside activity is in front. Pausing reads the mark but leaves it; resuming
  // sets it to true again, so it covers one trip out and back.
  GlobalVariables::ResumeFromDesktop = false;
  ApplicationController::ProcessApplicationPause(true);
  EXPECT_EQ(journal, std::vector<std::string>{"save(reminders=0, quit=0)"});
  EXPECT_EQ(Reminders(), 0u);
  EXPECT_FALSE(GlobalVariables::ResumeFromDesktop) << "still out until the app comes back";

  ApplicationController::ProcessApplicationPause(false);
  EXPECT_TRUE(GlobalVariables::ResumeFromDesktop);
  ApplicationController::ProcessApplicationPause(true);
  EXPECT_EQ(Reminders(), 7u) << "the next pause is an ordinary one";
}

TEST_F(ApplicationControllerTest, RepeatedPausesScheduleTheRemindersOnce) {
  ApplicationController::ProcessApplicationPause(true);
  // The second pause saves again, giving two journal entries, but the reminders stay at 7 instead
  // of growing to 14.
  ApplicationController::ProcessApplicationPause(true);
  EXPECT_EQ(Reminders(), 7u);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(ApplicationControllerTest, QuitStampsLocalTicksThenSavesThenSchedules) {
  GlobalVariables::ResumeFromDesktop = false;  // right after an outside activity
  // Quitting does not heed the mark: the reminders are scheduled although it is false, where a
  // pause would schedule none. The journal entry already holds the stamp, so the stamp comes
  // before the save.
  ApplicationController::ProcessApplicationQuit();
  EXPECT_EQ(journal, std::vector<std::string>{"save(reminders=0, quit=" + std::to_string(kLocalNow) + ")"});
  EXPECT_EQ(UserDataManager::Instance().userData().LastQuitTime, kLocalNow) << "raw ticks, not seconds";
  EXPECT_EQ(Reminders(), 7u);
}

TEST_F(ApplicationControllerTest, ResumingWithNothingScheduledStillClearsTheMark) {
  GlobalVariables::ResumeFromDesktop = false;
  // Resuming without an earlier pause must work too: there is nothing to cancel, nothing is saved,
  // and the mark is still set.
  ApplicationController::ProcessApplicationPause(false);
  EXPECT_TRUE(GlobalVariables::ResumeFromDesktop);
  EXPECT_EQ(Reminders(), 0u);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
