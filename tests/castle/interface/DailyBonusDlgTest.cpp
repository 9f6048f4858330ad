// The daily bonus on an injected clock: which last-claim dates offer it and whether the streak
// goes on, the claim granting today's booster with the date in one save, and day 7's hour of
// unlimited lives.
#include <gtest/gtest.h>

#include <chrono>

#include "analytics/Recorder.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/interface/DailyBonusDlg.h"
#include "engine/loop/Time.h"
#include "engine/ui/Image.h"
#include "castle/interface/TaskScreens.h"
#include "core/types/DialogType.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/WallClock.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::WallClock;
using game::DailyBonusDlg;
using game::DayStamp;
using game::DialogType;

// Adds up all six booster counters, so a test can tell that exactly one was granted without
// knowing which one the dialog drew.
int32_t Boosters(const game::UserData& r) {
  return r.bombNumber + r.rainBowBallNumber + r.doubleBeesNumber + r.malletNumber + r.magicMalletNumber +
         r.gloveNumber;
}

// Shared state for the bonus tests: a clock stopped at noon on 1 March 2024, a fresh record and a
// dialog built from its registered prefab.
class DailyBonus : public testing_support::DialogScene {
 protected:
  DailyBonus() {
    // With a zero offset the calendar day does not depend on the time zone of the machine running
    // the test.
    WallClock::SetTimeZoneOffset(std::chrono::minutes(0));
    SetToday(2024, 3, 1);
    game::UserDataManager::Reset();
    game::UserData start;
    // Above the threshold of 20, so the level never blocks the offer unless a test lowers it.
    start.level = 25;
    game::UserDataManager::Instance().SetUserData(start);
    game::UserDataManager::Instance().InitDesEncrypt({});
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
    // Pending saves must finish before the manager is reset. dataDir is a member and is destroyed
    // after this body, so the directory is still in place for them.
    game::UserDataManager::Instance().WaitForSaves();
    game::UserDataManager::Reset();
    // The override and the zone offset are static, so they would carry over into later tests if
    // they were not cleared.
    WallClock::SetOverride({});
    WallClock::SetTimeZoneOffset(std::nullopt);
  }
  static void SetToday(int year, int month, int day) {
    // Noon keeps the time well away from both day boundaries. The ticks are captured by value
    // because the override is called long after this function has returned.
    const int64_t ticks = WallClock::TicksFromParts({year, month, day, 12, 0, 0});
    WallClock::SetOverride([ticks] { return ticks; });
  }
  // Gives the live record, so a test's edits count at once, without a save or a load.
  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }
  static DailyBonusDlg& dlg() { return *DailyBonusDlg::Instance(); }
  // The check, then the dialog open and its claim button live.
  void OpenSettled() {
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
    // dialog that may not be open.
    ASSERT_TRUE(DailyBonusDlg::OpenIfDue());
    // The open flag alone is not enough: the claim button must also be active and interactable.
    // The wait gives up after 400 steps.
    ASSERT_TRUE(StepUntil(
        [this] {
          return dialog(DialogType::DailyBonusDlg).isOpenning && dlg().btn->gameObject().activeSelf() &&
                 dlg().btn->interactable();
        },
        400));
  }

  // Constructed before the fixture's constructor body runs, so the directory is set up before the
  // record is reset and filled.
  testing_support::ScopedDataDir dataDir;
};

// today holds year, month and day in that order.
struct DateCase {
  const char* last;
  int today[3];
  DailyBonusDlg::Due due;
};

// Check gets both dates as arguments, so the rows are free of the fixture's clock. A gap of
// exactly one calendar day continues the streak, a longer one restarts it, and the same or a later
// last date offers nothing. 2023:12:31 to 1 January 2024 is one day, although the year changes.
TEST_F(DailyBonus, TheLastClaimDateDecidesWhetherItIsDueAndWhetherTheStreakGoesOn) {
  using Due = DailyBonusDlg::Due;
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
    // The parse result is dereferenced directly, so every row needs a text that parses.
    const DayStamp last = *DayStamp::Parse(c.last);
    EXPECT_EQ(DailyBonusDlg::Check(last, {c.today[0], c.today[1], c.today[2]}), c.due) << c.last;
  }
}

TEST_F(DailyBonus, AMissedDayStartsTheStreakAgainAndASameDayClaimOffersNothing) {
  record().PreGetDailyBonusTime2 = "2024:02:28";
  record().DailyBonuseLevel = 3;
  record().DailyBonuseArray = {game::DropType::Glove, game::DropType::Spoon, game::DropType::Hammer};
  // Opening is enough to reset a broken streak: the level and the booster list are cleared here
  // before anything is claimed.
  EXPECT_TRUE(DailyBonusDlg::OpenIfDue());
  EXPECT_EQ(record().DailyBonuseLevel, 0);
  EXPECT_TRUE(record().DailyBonuseArray.empty());
  SettleAnimations();
  record().PreGetDailyBonusTime2 = "2024:03:01";
  EXPECT_FALSE(DailyBonusDlg::OpenIfDue());
  // A last claim four days ahead of the clock counts like one made today, so a clock that was set
  // back offers nothing.
  record().PreGetDailyBonusTime2 = "2024:03:05";
  EXPECT_FALSE(DailyBonusDlg::OpenIfDue());
}

// Level 20 itself is included. The last-claim date keeps its default, which counts as due.
TEST_F(DailyBonus, BelowProgressTwentyNothingIsOffered) {
  record().level = 19;
  EXPECT_FALSE(DailyBonusDlg::OpenIfDue());
  record().level = 20;
  EXPECT_TRUE(DailyBonusDlg::OpenIfDue());
}

TEST_F(DailyBonus, YesterdaysStreakOffersTheNextDayWithTheEarlierBoostersTicked) {
  // 2024 is a leap year, so 29 February is the day before the fixture's 1 March.
  record().PreGetDailyBonusTime2 = "2024:02:29";
  record().DailyBonuseLevel = 3;
  record().DailyBonuseArray = {game::DropType::Glove, game::DropType::Spoon, game::DropType::Hammer};
  OpenSettled();
  // The record stores the days already claimed, 3, while the dialog holds the day on offer, 4.
  EXPECT_EQ(dlg().Bounouslevel, 4);
  // The array counts from zero: index 2 is day 3, already claimed, and index 3 is day 4, still on
  // offer.
  EXPECT_TRUE(dlg().itemArray[2]->gou->activeSelf());
  EXPECT_FALSE(dlg().itemArray[3]->gou->activeSelf());
  // The record is updated within the click, so the checks below need no steps.
  dlg().QuitBtnClick();
  EXPECT_EQ(record().DailyBonuseLevel, 4);
  EXPECT_EQ(record().DailyBonuseArray.size(), 4u);
  EXPECT_EQ(record().PreGetDailyBonusTime2, "2024:03:01");
}

TEST_F(DailyBonus, ASaveBeforeTheClaimGrantsNothingAndTheClaimGrantsOnce) {
  record().PreGetDailyBonusTime2 = "2024:02:29";
  OpenSettled();
  game::UserDataManager& records = game::UserDataManager::Instance();
  // Saves while the dialog is open but unclaimed. If opening had already put the booster or the
  // new date in the record, it would reach the disk here.
  records.Save(true);
  records.WaitForSaves();
  // A second manager reads the stored data, so the check does not rely on what the shared instance
  // holds in memory.
  game::UserDataManager reader;
  reader.Load();
  EXPECT_EQ(Boosters(reader.userData()), 0);
  EXPECT_EQ(reader.userData().PreGetDailyBonusTime2, "2024:02:29");
  EXPECT_EQ(Boosters(record()), 0);
  dlg().QuitBtnClick();
  // The back key after the button claims nothing more.
  dlg().PressEsc(game::MessageDispatcherType::PressEsc, {});
  EXPECT_EQ(Boosters(record()), 1);
  // The test makes no save of its own after the claim. Both the booster and the date must come
  // from the save the claim started.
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
  // Six entries match the six claimed days, which keeps the list in step with the level.
  record().DailyBonuseArray.assign(6, game::DropType::Spoon);
  record().unlimitedLife = false;
  record().unlimitedLifeStartTM = -1;
  record().unlimitedLifeTM = -1;
  OpenSettled();
  EXPECT_EQ(dlg().Bounouslevel, 7);
  dlg().QuitBtnClick();
  EXPECT_TRUE(record().unlimitedLife);
  // The clock stands still, so the start can be compared for equality with the present second, and
  // the length is one hour in seconds.
  EXPECT_EQ(record().unlimitedLifeTM, 3600);
  EXPECT_EQ(record().unlimitedLifeStartTM, WallClock::UnixSeconds());
  // Day 7 stores 0 instead of 7, so the next claim begins again with day 1.
  EXPECT_EQ(record().DailyBonuseLevel, 0);
  EXPECT_TRUE(record().DailyBonuseArray.empty());
}

TEST_F(DailyBonus, DaySevenLengthensRunningUnlimitedLives) {
  record().PreGetDailyBonusTime2 = "2024:02:29";
  record().DailyBonuseLevel = 6;
  record().DailyBonuseArray.assign(6, game::DropType::Spoon);
  record().unlimitedLife = true;
  // 3000 of the 3600 seconds are used up, which leaves 600.
  record().unlimitedLifeStartTM = WallClock::UnixSeconds() - 3000;
  record().unlimitedLifeTM = 3600;
  OpenSettled();
  dlg().QuitBtnClick();
  // The hour is added to the stored total, 3600 + 3600, not to the 600 seconds left, which would
  // give 4200.
  EXPECT_EQ(record().unlimitedLifeTM, 7200);
}

// The castle's display as far as the flights need it: the play button and the life icon.
class DailyBonusFlights : public DailyBonus {
 protected:
  DailyBonusFlights() {
    engine::GameObject& go = engine::GameObject::Create("CastleSceneUI");
    // The object stays inactive until the button and the icon are assigned, so the manager becomes
    // active with both in place.
    go.SetActive(false);
    castle = &go.AddComponent<game::CastleSceneUIManager>();
    castle->enterGameBtn = &engine::GameObject::Create("enterGameBtn", &go.transform()).AddComponent<engine::Button>();
    castle->lifeImage = &engine::GameObject::Create("lifeImage", &go.transform()).AddComponent<engine::Image>();
    go.SetActive(true);
    analytics::Recorder::Main().Clear();
  }
  // At rest the scale is about 1 and a pulse raises it. The tests allow up to 1.001 as rest and
  // take more than 1.01 as a pulse.
  static float ScaleOf(const engine::Component& c) { return c.transform().localScale().x; }
  // Steps until `seconds` have passed since `start`, noting the first time `seen` holds.
  float FirstTime(float start, float seconds, const std::function<bool()>& seen) {
    // Time counts from start, not from this call, so successive calls with one start give times on
    // the same scale. The condition is tested after each step, and -1 means it never held; that
    // value fails the greater-than checks and is how a test proves absence.
    while (engine::Time::time() - start < seconds) {
      Step();
      if (seen()) return engine::Time::time() - start;
    }
    return -1.0f;
  }

  game::CastleSceneUIManager* castle = nullptr;
};

TEST_F(DailyBonusFlights, TheClaimReportsTodaysBoosterAsAResourceGain) {
  record().PreGetDailyBonusTime2 = "2024:02:29";
  OpenSettled();
  analytics::Recorder::Main().Clear();
  dlg().QuitBtnClick();
  // The booster is not known beforehand, so the expected name is built from the last entry of the
  // dialog's list after the claim.
  const std::string expected = std::string("Type:") + [] {
    switch (dlg().dropArrayUser.back()) {
      case game::DropType::AreaBomb: return "AreaBomb";
      case game::DropType::ColorBomb: return "ColorBomb";
      case game::DropType::DoubleBee: return "DoubleBee";
      case game::DropType::Spoon: return "Spoon";
      case game::DropType::Hammer: return "Hammer";
      case game::DropType::Glove: return "Glove";
      default: return "?";
    }
  }();
  int resources = 0;
  for (const analytics::Event& e : analytics::Recorder::Main().Events()) {
    if (e.kind != analytics::EventKind::Resource) continue;
    ++resources;
    EXPECT_EQ(e.name, expected);
    EXPECT_EQ(e.value, 1.0f);
    EXPECT_EQ(e.attributes.at("flow"), "Source");
    EXPECT_EQ(e.attributes.at("itemType"), expected);
    EXPECT_EQ(e.attributes.at("itemId"), expected);
  }
  // Without this count the test would also pass with no resource event at all, since the loop's
  // checks would never run.
  EXPECT_EQ(resources, 1);
}

TEST_F(DailyBonusFlights, TodaysBoosterFliesToThePlayButtonWhichPulsesOnArrival) {
  record().PreGetDailyBonusTime2 = "2024:02:29";
  OpenSettled();
  const float start = engine::Time::time();
  dlg().QuitBtnClick();
  const float flying = FirstTime(start, 0.6f, [] { return engine::GameObject::Find("Flydrop") != nullptr; });
  // The claim's flash plays first.
  EXPECT_GT(flying, 0.25f);
  EXPECT_LT(ScaleOf(*castle->enterGameBtn), 1.001f) << "no pulse before the booster arrives";
  const float pulse = FirstTime(start, 1.6f, [this] { return ScaleOf(*castle->enterGameBtn) > 1.01f; });
  // Both times share one start, so their difference is the flight: at least 0.65 s from the copy's
  // appearance to the pulse.
  EXPECT_GT(pulse, flying + 0.65f);
  Step(60);
  EXPECT_EQ(engine::GameObject::Find("Flydrop"), nullptr) << "the copy goes on arrival";
}

TEST_F(DailyBonusFlights, DaySevensLifeFliesAfterTheDialogAndThePulseComesOnArrival) {
  record().PreGetDailyBonusTime2 = "2024:02:29";
  record().DailyBonuseLevel = 6;
  record().DailyBonuseArray.assign(6, game::DropType::Spoon);
  OpenSettled();
  const float start = engine::Time::time();
  dlg().QuitBtnClick();
  const float flying = FirstTime(start, 1.0f, [] { return engine::GameObject::Find("FlylifeImage") != nullptr; });
  // The lower bound also catches a life that never flies, which would give -1.
  EXPECT_GT(flying, 0.69f);
  EXPECT_LT(flying, 0.8f);
  EXPECT_LT(ScaleOf(*castle->lifeImage), 1.001f);
  const float pulse = FirstTime(start, 2.0f, [this] { return ScaleOf(*castle->lifeImage) > 1.01f; });
  // The launch comes before 0.8 s, so a pulse after 1.39 s leaves at least 0.59 s of flight.
  EXPECT_GT(pulse, 1.39f);
  Step(60);
  EXPECT_EQ(engine::GameObject::Find("FlylifeImage"), nullptr);
}

TEST_F(DailyBonusFlights, OtherDaysSendNoLife) {
  record().PreGetDailyBonusTime2 = "2024:02:29";
  OpenSettled();
  const float start = engine::Time::time();
  dlg().QuitBtnClick();
  // A negative result means that no copy was seen during the full two seconds.
  EXPECT_LT(FirstTime(start, 2.0f, [] { return engine::GameObject::Find("FlylifeImage") != nullptr; }), 0.0f);
  EXPECT_LT(ScaleOf(*castle->lifeImage), 1.001f);
}

}  // namespace
