// The local reminders: the play and reward reminders at their local times with their texts,
// the life notices the record calls for, the ids kept, no permission, and pause and resume.
#include "legacy/NotificationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "legacy/AppServiceAnswers.h"
#include "analytics/NotificationHelper.h"
#include "core/app/ApplicationController.h"
#include "core/app/GlobalVariables.h"
#include "core/config/GeneralConfig.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "engine/loop/WallClock.h"
#include "engine/math/Random.h"
#include "notify/LocalNotifications.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::WallClock;
using game::GeneralConfig;
using game::NotificationManager;
using notify::LocalNotifications;

// 23:00 on 1 March, local time (the device on UTC).
const int64_t kNow = WallClock::TicksFromParts({2026, 3, 1, 23, 0, 0});
// The record keeps times in whole seconds while the clock counts ticks, so the tests need both
// forms of the same moment.
const int64_t kNowSeconds = kNow / WallClock::kTicksPerSecond;

// Each reminder draws its text at random from a group, so the tests check for membership and not
// for a given text.
const std::set<std::string> kPlayTexts = {
    "رفیق، ولمیرا دلتنگته! بیا و بازی رو ادامه بده! 💖",
    "یه ماجراجویی جدید تو ولمیرا منتظرته! بیا و غافلگیر شو! 🌟",
    "وقت بازیه! بیا تو ولمیرا و کلی خوش بگذرون! 🎮",
};
const std::set<std::string> kRewardTexts = {
    "یه هدیه بزرگ منتظرته! همین الان به ولمیرا برگرد و آن را بردار! 🎁",
    "کلی سکه و جایزه تو ولمیرا منتظرته! بیا و جمع شون کن! 💰",
    "یه سورپرایز ویژه برات آماده ست! بیا تو ولمیرا و برنده شو! 🏆",
};

std::string Local(int64_t ticks) { return WallClock::Format(ticks, "yyyy-MM-dd HH:mm:ss"); }

// Holds the clock at 23:00 with no time zone offset, so the fire times can be compared as plain
// text. The clock, the permission and the records are static and are put back afterwards.
class NotificationManagerTest : public testing_support::EngineFixture {
 protected:
  NotificationManagerTest() {
    WallClock::SetOverride([] { return kNow; });
    WallClock::SetTimeZoneOffset(std::chrono::minutes(0));
    game::UserDataManager::Reset();
    game::GlobalVariables::Reset();
    game::AppServiceAnswers::Register();
    // Full lives and no recovery running, so by default a registration gives the seven reminders
    // and no life notice.
    game::UserDataManager::Instance().SetUserData(Record(5, -1));
    game::LanguageConfig::Load();
    GeneralConfig::HasNotificationPermission = true;
    game::NotificationHelper::Initialize();
  }
  ~NotificationManagerTest() override {
    GeneralConfig::HasNotificationPermission = false;
    game::UserDataManager::Reset();
    game::GlobalVariables::Reset();
    // An empty function removes the fixed clock. Left in place, it would freeze the time for the
    // tests of other fixtures.
    WallClock::SetOverride({});
    WallClock::SetTimeZoneOffset(std::nullopt);
  }

  static game::UserData Record(int32_t life, int64_t consumedSecondsAgo) {
    game::UserData record;
    record.life = life;
    // A negative argument becomes -1, which means that no recovery is running. Otherwise 600 gives
    // 22:50:00, ten minutes before the fixed time.
    record.lifeConsumeTime = consumedSecondsAgo < 0 ? -1 : kNowSeconds - consumedSecondsAgo;
    record.notificationEnabled = true;
    return record;
  }
  // Keeps the order in which the notifications are listed and does not sort by time. The life
  // notices therefore come after the reminders even though they fire weeks earlier.
  static std::vector<std::string> FireTimes() {
    std::vector<std::string> times;
    for (const notify::Scheduled& s : LocalNotifications::Notifications()) times.push_back(Local(s.notification.fireTime));
    return times;
  }
  static std::vector<int32_t> FileIds() {
    std::vector<int32_t> ids;
    for (const notify::Scheduled& s : LocalNotifications::Notifications()) ids.push_back(s.id);
    return ids;
  }

  testing_support::ScopedDataDir data;
};

// Counted from 1 March these are 2, 4, 6, 8, 11, 14 and 24 days ahead. The first is the play
// reminder, at 07:30, and the other six are reward reminders, at 18:30.
const std::vector<std::string> kReminderTimes = {
    "2026-03-03 07:30:00", "2026-03-05 18:30:00", "2026-03-07 18:30:00", "2026-03-09 18:30:00",
    "2026-03-12 18:30:00", "2026-03-15 18:30:00", "2026-03-25 18:30:00",
};

TEST_F(NotificationManagerTest, APauseAtElevenAtNightSchedulesThePlayReminderThenTheRewardRemindersAtTheirTimes) {
  NotificationManager::RegisterNotifications();
  EXPECT_EQ(FireTimes(), kReminderTimes);
  const std::vector<notify::Scheduled> kept = LocalNotifications::Notifications();
  ASSERT_EQ(kept.size(), 7u);
  EXPECT_TRUE(kPlayTexts.contains(kept[0].notification.text)) << kept[0].notification.text;
  // Starts at 1 because entry 0 is the play reminder, which has its own texts.
  for (std::size_t i = 1; i < kept.size(); ++i) {
    EXPECT_TRUE(kRewardTexts.contains(kept[i].notification.text)) << kept[i].notification.text;
  }
  for (const notify::Scheduled& s : kept) {
    EXPECT_EQ(s.notification.title, "ولمیرا");
    EXPECT_EQ(s.channel, "default_channel");
    EXPECT_EQ(s.notification.smallIcon, "small_icon");
    EXPECT_EQ(s.notification.largeIcon, "large_icon");
    EXPECT_TRUE(s.notification.shouldAutoCancel);
  }
  // The manager keeps the ids in the same order as the scheduled list.
  EXPECT_EQ(NotificationManager::NotificationIds(), FileIds());
}

// The game's clock runs with the frames, so now has a fraction of a second.
TEST_F(NotificationManagerTest, ANowBetweenTwoSecondsStillGivesTheRemindersTheirExactTimes) {
  // Four seconds and a fraction after 23:00. The expected times still end in :00, so neither the
  // seconds nor the fraction of now may leak into them.
  WallClock::SetOverride([] { return kNow + 4 * WallClock::kTicksPerSecond + 4'321'000; });
  game::UserDataManager::Instance().SetUserData(Record(3, 600));
  NotificationManager::RegisterNotifications();
  std::vector<std::string> expected = kReminderTimes;
  // The life was used at 22:50:00, and the notices are reckoned from that stored second.
  expected.insert(expected.end(), {"2026-03-01 23:05:00", "2026-03-01 23:35:00"});
  EXPECT_EQ(FireTimes(), expected);
}

TEST_F(NotificationManagerTest, EachReminderDrawsOneOfItsThreeTextsAndTheSameSecondReplaysTheDraws) {
  std::set<std::string> play;
  std::set<std::string> reward;
  const auto texts = [] {
    std::vector<std::string> all;
    for (const notify::Scheduled& s : LocalNotifications::Notifications()) all.push_back(s.notification.text);
    return all;
  };
  // The draw follows the second, so twelve different seconds give 12 play texts and 72 reward
  // texts, enough to meet all three of each. As the clock is fixed, the same texts come in each
  // run and the test can't fail by chance.
  for (int second = 0; second < 12; ++second) {
    WallClock::SetOverride([second] { return kNow + second * WallClock::kTicksPerSecond; });
    NotificationManager::RegisterNotifications();
    const std::vector<std::string> drawn = texts();
    // Registering replaces the earlier reminders, so the list starts again with the play reminder
    // in each round.
    play.insert(drawn[0]);
    reward.insert(drawn.begin() + 1, drawn.end());
  }
  EXPECT_EQ(play, kPlayTexts);
  EXPECT_EQ(reward, kRewardTexts);

  WallClock::SetOverride([] { return kNow; });
  NotificationManager::RegisterNotifications();
  const std::vector<std::string> first = texts();
  // A second registration within the same second must repeat the same texts.
  NotificationManager::RegisterNotifications();
  EXPECT_EQ(texts(), first);
}

// A pause in a level draws its texts apart from the game's seeded draws, so the level plays on
// as its seed says.
TEST_F(NotificationManagerTest, RegisteringLeavesTheGamesSeededDrawsAlone) {
  engine::Random::InitState(11);
  engine::Random::SetGeneratorSeed(11);
  // Two sources are checked: the shared sequence, and the seed from which new generators are made.
  // These first values are what seed 11 gives with no registration in between.
  const int shared = engine::Random::Range(0, 1'000'000);
  const uint32_t fresh = engine::Random::NewGenerator().NextBits();
  engine::Random::InitState(11);
  engine::Random::SetGeneratorSeed(11);
  // Seeded again in the same way, now with a registration before the draws. If it took one number
  // from either source, the value compared below would be a later one.
  NotificationManager::RegisterNotifications();
  EXPECT_EQ(engine::Random::Range(0, 1'000'000), shared);
  EXPECT_EQ(engine::Random::NewGenerator().NextBits(), fresh);
}

// The first notice comes 15 minutes after the life was used: 22:50 gives 23:05. The second, for
// full lives, adds 30 minutes for each further missing life: with 3 of 5 that is 23:35, with 1 of
// 5 it is 90 minutes more, 00:35. With 4 of 5 the next life is also the last, so one notice is
// enough. Used 20 minutes ago, the first would fall at 22:55, five minutes past, and is expected
// five minutes ahead, at 23:05.
TEST_F(NotificationManagerTest, TheLifeNoticesFollowTheRecord) {
  const struct {
    const char* what;
    int32_t life;
    int64_t consumedAgo;  // seconds; -1 none
    bool unlimited;
    bool switchOn;
    std::vector<std::string> notices;  // after the seven reminders
  } cases[] = {
      {"3 of 5, 10 min ago", 3, 600, false, true, {"2026-03-01 23:05:00", "2026-03-01 23:35:00"}},
      {"4 of 5, 10 min ago", 4, 600, false, true, {"2026-03-01 23:05:00"}},
      {"4 of 5, 20 min ago: as far ahead as it is past", 4, 1200, false, true, {"2026-03-01 23:05:00"}},
      {"1 of 5, 10 min ago", 1, 600, false, true, {"2026-03-01 23:05:00", "2026-03-02 00:35:00"}},
      {"5 of 5", 5, 600, false, true, {}},
      {"unlimited lives", 3, 600, true, true, {}},
      {"the switch off", 3, 600, false, false, {}},
      {"no recovery running", 3, -1, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game::UserData record = Record(c.life, c.consumedAgo);
    record.unlimitedLife = c.unlimited;
    record.notificationEnabled = c.switchOn;
    // Nothing is cancelled between the rows, since a new registration replaces the one before.
    game::UserDataManager::Instance().SetUserData(record);
    NotificationManager::RegisterNotifications();
    std::vector<std::string> expected = kReminderTimes;
    expected.insert(expected.end(), c.notices.begin(), c.notices.end());
    EXPECT_EQ(FireTimes(), expected);
    EXPECT_EQ(NotificationManager::NotificationIds().size(), expected.size());
  }
}

TEST_F(NotificationManagerTest, TheLifeNoticesSayTheirTexts) {
  game::UserDataManager::Instance().SetUserData(Record(3, 600));
  NotificationManager::RegisterNotifications();
  const std::vector<notify::Scheduled> kept = LocalNotifications::Notifications();
  // Seven reminders and two life notices, so entries 7 and 8 are the notices.
  ASSERT_EQ(kept.size(), 9u);
  EXPECT_EQ(kept[7].notification.text, game::LanguageConfig::GetString("Notification_OneLife"));
  EXPECT_EQ(kept[8].notification.text, game::LanguageConfig::GetString("Notification_LivesRefill"));
  // Without this check the two lines above would also pass if the lookup just gave back the key.
  EXPECT_NE(kept[7].notification.text, "Notification_OneLife") << "the table has the text";
  EXPECT_EQ(kept[8].notification.title, "ولمیرا");
}

TEST_F(NotificationManagerTest, WithoutPermissionNothingIsScheduledAndEveryIdIsMinusOne) {
  GeneralConfig::HasNotificationPermission = false;
  game::UserDataManager::Instance().SetUserData(Record(3, 600));
  NotificationManager::RegisterNotifications();
  EXPECT_TRUE(LocalNotifications::Notifications().empty());
  // Seven reminders and two life notices are still attempted, and each leaves -1 in the list in
  // place of an id.
  EXPECT_EQ(NotificationManager::NotificationIds(), std::vector<int32_t>(9, -1));
  EXPECT_NO_THROW(NotificationManager::UnregisterAllNotifications()) << "the -1 entries cancel harmlessly";
}

TEST_F(NotificationManagerTest, UnregisteringCancelsEverythingOfTheAppAndKeepsTheIds) {
  NotificationManager::RegisterNotifications();
  // One a run before left behind, already shown.
  notify::Notification old;
  old.fireTime = kNow - WallClock::kTicksPerDay;
  // Sent past the manager, so its id is not in the manager's list. It goes away just if the
  // cancelling covers the whole app and not the kept ids alone.
  LocalNotifications::SendNotification(old, "default_channel");
  const std::vector<int32_t> ids = NotificationManager::NotificationIds();
  NotificationManager::UnregisterAllNotifications();
  EXPECT_TRUE(LocalNotifications::Notifications().empty());
  // The list still holds the old ids after the cancelling, so an entry in it does not mean that a
  // reminder is pending.
  EXPECT_EQ(NotificationManager::NotificationIds(), ids);
  NotificationManager::RegisterNotifications();
  NotificationManager::RegisterNotifications();
  EXPECT_EQ(LocalNotifications::Notifications().size(), 7u) << "registering again replaces, never piles up";
}

TEST_F(NotificationManagerTest, APauseForAnOutsideActivitySchedulesNothingAndTheNextResumeStillCancelsAll) {
  NotificationManager::RegisterNotifications();  // left by the quit of the last run
  // False marks the coming pause as one for an outside activity.
  game::GlobalVariables::ResumeFromDesktop = false;
  game::ApplicationController::ProcessApplicationPause(true);
  EXPECT_EQ(LocalNotifications::Notifications().size(), 7u) << "nothing new";
  // The resume cancels even though this pause scheduled nothing; otherwise the reminders from the
  // earlier run would still fire while the game is being played.
  game::ApplicationController::ProcessApplicationPause(false);
  EXPECT_TRUE(LocalNotifications::Notifications().empty());
  // The flag is not set here, so the resume itself must have put it back to true.
  game::ApplicationController::ProcessApplicationPause(true);
  EXPECT_EQ(FireTimes(), kReminderTimes) << "the next ordinary pause schedules again";
}

TEST_F(NotificationManagerTest, TheRemindersNothingSchedulesYet) {
  NotificationManager::RegisterDailyBonusNotifications(1);
  NotificationManager::RegisterHintNotifications(0);
  NotificationManager::RegisterTestNotification();
  const std::vector<notify::Scheduled> kept = LocalNotifications::Notifications();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(Local(kept[0].notification.fireTime), "2026-03-02 18:30:00");
  EXPECT_EQ(Local(kept[1].notification.fireTime), "2026-03-02 18:30:00") << "today's 18:30 has passed";
  // The text has a placeholder, {0}, that has to be filled with the word before the text is
  // scheduled.
  EXPECT_NE(kept[1].notification.text.find("word"), std::string::npos);
  EXPECT_EQ(kept[1].notification.text.find("{0}"), std::string::npos);
  // Thirty seconds after the fixed time.
  EXPECT_EQ(Local(kept[2].notification.fireTime), "2026-03-01 23:00:30");
  EXPECT_EQ(kept[2].notification.title, "🧪 TEST NOTIFICATION");

  GeneralConfig::HasNotificationPermission = false;
  NotificationManager::RegisterTestNotification();
  EXPECT_TRUE(log.Contains("*** TEST NOTIFICATION *** FAILED: Test notification could not be scheduled"));

  const struct {
    int32_t leave;
    int32_t day;
  } days[] = {{11, 12}, {20, 12}, {8, 9}, {10, 9}, {6, 7}, {4, 5}, {3, 0}};
  for (const auto& d : days) EXPECT_EQ(NotificationManager::GetNotificationRewardDay(d.leave), d.day) << d.leave;
}

}  // namespace
