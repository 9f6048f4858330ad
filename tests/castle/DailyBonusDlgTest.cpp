// The daily bonus on an injected clock: which last-claim dates offer it and whether the streak
// goes on, the claim granting today's booster with the date in one save, and day 7's hour of
// unlimited lives.
#include <gtest/gtest.h>

#include <chrono>

#include "castle/DailyBonusDlg.h"
#include "castle/TaskScreens.h"
#include "core/DialogType.h"
#include "core/UpdateManager.h"
#include "core/UserDataManager.h"
#include "dialogs/DialogManagerTemp.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::WallClock;
using game::DailyBonusDlg;
using game::DayStamp;
using game::DialogType;

// Plays the daily bonus on a date the tests set: when it is offered, what a claim grants and what
// reaches the save. The fixture prepares the clock, a fresh record, the dialog and a castle scene.
// A test then writes the last claim date and the streak into the record, opens the dialog through
// OpenIfDue or OpenSettled and claims with QuitBtnClick. This sum over the booster counts tells
// that one was granted without the test having to know which.
int32_t Boosters(const game::UserData& r) {
  return r.bombNumber + r.rainBowBallNumber + r.doubleBeesNumber + r.malletNumber + r.magicMalletNumber +
         r.gloveNumber;
}

class DailyBonus : public testing_support::DialogScene {
 protected:
  DailyBonus() {
    // Local dates then equal UTC dates, so the results do not depend on the time zone of the
    // machine.
    WallClock::SetTimeZoneOffset(std::chrono::minutes(0));
    SetToday(2024, 3, 1);
    game::UserDataManager::Reset();
    game::UserData start;
    start.level = 25;
    game::UserDataManager::Instance().SetUserData(start);
    game::UserDataManager::Instance().InitDesEncrypt({});
    // The order matters: the dialog of this type goes first, then the prefab is registered, so
    // that the one created next is built from that prefab.
    manager().DestroyDialog(DialogType::DailyBonusDlg);
    DailyBonusDlg::RegisterPrefab();
    manager().CreateDialog(DialogType::DailyBonusDlg);
    engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) {
      engine::GameObject::Create("InitGame").AddComponent<game::UpdateManager>();
    });
    engine::SceneManager::LoadScene("CastleScene");
    Step();
  }
  ~DailyBonus() override {
    // A save may still be running. It has to finish before the record is reset here and before the
    // data directory, a member, is destroyed after this body.
    game::UserDataManager::Instance().WaitForSaves();
    game::UserDataManager::Reset();
    WallClock::SetOverride({});
    WallClock::SetTimeZoneOffset(std::nullopt);
  }
  static void SetToday(int year, int month, int day) {
    // Computed once and captured by value, so time stands still at noon of that day until the next
    // call.
    const int64_t ticks = WallClock::TicksFromParts({year, month, day, 12, 0, 0});
    WallClock::SetOverride([ticks] { return ticks; });
  }
  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }
  static DailyBonusDlg& dlg() { return *DailyBonusDlg::Instance(); }
  // The check, then the dialog open and its claim button live.
  void OpenSettled() {
    // A failing ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(DailyBonusDlg::OpenIfDue());
    // An open dialog is not enough, because the claim button is shown and enabled on its own. The
    // limit of 400 turns a button that never wakes into a failure instead of an endless wait.
    ASSERT_TRUE(StepUntil(
        [this] {
          return dialog(DialogType::DailyBonusDlg).isOpenning && dlg().btn->gameObject().activeSelf() &&
                 dlg().btn->interactable();
        },
        400));
  }

  testing_support::ScopedDataDir dataDir;
};

struct DateCase {
  const char* last;
  int today[3];
  DailyBonusDlg::Due due;
};

TEST_F(DailyBonus, TheLastClaimDateDecidesWhetherItIsDueAndWhetherTheStreakGoesOn) {
  using Due = DailyBonusDlg::Due;
  // The streak goes on only if the last claim was yesterday by the calendar, across the ends of
  // months and years and the leap day. The same day and a later day both offer nothing, and a date
  // far in the past starts again.
  const DateCase cases[] = {
      {"2024:02:28", {2024, 3, 1}, Due::Restart},   // 29 February was missed
      {"2023:02:28", {2023, 3, 1}, Due::Continue},  // no 29 February in 2023
      {"2023:12:31", {2024, 1, 1}, Due::Continue},
      {"2024:02:29", {2024, 3, 1}, Due::Continue},
      {"2024:03:01", {2024, 3, 1}, Due::No},
      {"2024:03:02", {2024, 3, 1}, Due::No},
      {"0001:01:01", {2024, 3, 1}, Due::Restart},
  };
  for (const DateCase& c : cases) {
    const DayStamp last = *DayStamp::Parse(c.last);
    EXPECT_EQ(DailyBonusDlg::Check(last, {c.today[0], c.today[1], c.today[2]}), c.due) << c.last;
  }
}

TEST_F(DailyBonus, AMissedDayStartsTheStreakAgainAndASameDayClaimOffersNothing) {
  record().PreGetDailyBonusTime2 = "2024:02:28";
  record().DailyBonuseLevel = 3;
  record().DailyBonuseArray = {game::DropType::Glove, game::DropType::Spoon, game::DropType::Hammer};
  EXPECT_TRUE(DailyBonusDlg::OpenIfDue());
  // The broken streak is cleared when the dialog opens, before anything is claimed.
  EXPECT_EQ(record().DailyBonuseLevel, 0);
  EXPECT_TRUE(record().DailyBonuseArray.empty());
  SettleAnimations();
  record().PreGetDailyBonusTime2 = "2024:03:01";
  EXPECT_FALSE(DailyBonusDlg::OpenIfDue());
  // A last claim ahead of today, as after the clock was set back, offers nothing either.
  record().PreGetDailyBonusTime2 = "2024:03:05";
  EXPECT_FALSE(DailyBonusDlg::OpenIfDue());
}

TEST_F(DailyBonus, BelowProgressTwentyNothingIsOffered) {
  // 19 and 20 are the two sides of the limit, with the rest of the record the same.
  record().level = 19;
  EXPECT_FALSE(DailyBonusDlg::OpenIfDue());
  record().level = 20;
  EXPECT_TRUE(DailyBonusDlg::OpenIfDue());
}

TEST_F(DailyBonus, YesterdaysStreakOffersTheNextDayWithTheEarlierBoostersTicked) {
  record().PreGetDailyBonusTime2 = "2024:02:29";
  record().DailyBonuseLevel = 3;
  record().DailyBonuseArray = {game::DropType::Glove, game::DropType::Spoon, game::DropType::Hammer};
  OpenSettled();
  // Three days are claimed, so the fourth is on offer. The items count from 0: index 2 is day 3
  // and already ticked, index 3 is day 4 and not ticked before the claim.
  EXPECT_EQ(dlg().Bounouslevel, 4);
  EXPECT_TRUE(dlg().itemArray[2]->gou->activeSelf());
  EXPECT_FALSE(dlg().itemArray[3]->gou->activeSelf());
  dlg().QuitBtnClick();
  EXPECT_EQ(record().DailyBonuseLevel, 4);
  EXPECT_EQ(record().DailyBonuseArray.size(), 4u);
  EXPECT_EQ(record().PreGetDailyBonusTime2, "2024:03:01");
}

TEST_F(DailyBonus, ASaveBeforeTheClaimGrantsNothingAndTheClaimGrantsOnce) {
  record().PreGetDailyBonusTime2 = "2024:02:29";
  OpenSettled();
  game::UserDataManager& records = game::UserDataManager::Instance();
  records.Save(true);
  records.WaitForSaves();
  // A second manager reads the file, so these values come from what was saved and not from the
  // record in memory.
  game::UserDataManager reader;
  reader.Load();
  EXPECT_EQ(Boosters(reader.userData()), 0);
  EXPECT_EQ(reader.userData().PreGetDailyBonusTime2, "2024:02:29");
  EXPECT_EQ(Boosters(record()), 0);
  dlg().QuitBtnClick();
  // The back key after the button claims nothing more.
  dlg().PressEsc(game::MessageDispatcherType::PressEsc, {});
  EXPECT_EQ(Boosters(record()), 1);
  // No Save is called after the claim: the claim starts its own save, and this waits for it.
  // Booster and date are then read back together, so neither can have been stored without the
  // other.
  records.WaitForSaves();
  game::UserDataManager after;
  after.Load();
  EXPECT_EQ(Boosters(after.userData()), 1);
  EXPECT_EQ(after.userData().PreGetDailyBonusTime2, "2024:03:01");
  SettleAnimations();
  Step(60);
  EXPECT_FALSE(dialog(DialogType::DailyBonusDlg).isOpenning);
}

TEST_F(DailyBonus, DaySevenAddsAnHourOfUnlimitedLivesAndRestartsTheStreak) {
  record().PreGetDailyBonusTime2 = "2024:02:29";
  record().DailyBonuseLevel = 6;
  // Six earlier boosters to match level 6; this test does not depend on which ones they are.
  record().DailyBonuseArray.assign(6, game::DropType::Spoon);
  record().unlimitedLife = false;
  record().unlimitedLifeStartTM = -1;
  record().unlimitedLifeTM = -1;
  OpenSettled();
  EXPECT_EQ(dlg().Bounouslevel, 7);
  dlg().QuitBtnClick();
  EXPECT_TRUE(record().unlimitedLife);
  // The length is in seconds, one hour, and it is counted from the moment of the claim because no
  // earlier span was running.
  EXPECT_EQ(record().unlimitedLifeTM, 3600);
  EXPECT_EQ(record().unlimitedLifeStartTM, WallClock::UnixSeconds());
  // Level 7 is not kept. The streak returns to 0 with an empty list, so the next claim is day 1
  // again.
  EXPECT_EQ(record().DailyBonuseLevel, 0);
  EXPECT_TRUE(record().DailyBonuseArray.empty());
}

TEST_F(DailyBonus, DaySevenLengthensRunningUnlimitedLives) {
  record().PreGetDailyBonusTime2 = "2024:02:29";
  record().DailyBonuseLevel = 6;
  record().DailyBonuseArray.assign(6, game::DropType::Spoon);
  record().unlimitedLife = true;
  // 600 s of the running hour are left. The new hour is added to the full length, 3600 + 3600 =
  // 7200, and not to the remainder, which would give 4200.
  record().unlimitedLifeStartTM = WallClock::UnixSeconds() - 3000;
  record().unlimitedLifeTM = 3600;
  OpenSettled();
  dlg().QuitBtnClick();
  EXPECT_EQ(record().unlimitedLifeTM, 7200);
}

}  // namespace
