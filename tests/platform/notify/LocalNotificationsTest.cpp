// The local notifications: channels, notifications kept in notifications.json by their fire
// time, the cancels, a damaged file, and the permission answer from the settings.
#include "notify/LocalNotifications.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loop/WallClock.h"
#include "engine/system/Permission.h"
#include "engine/system/Settings.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::WallClock;
using notify::LocalNotifications;

// 2026-03-01 23:00 local time (the device is on UTC here).
const int64_t kNow = WallClock::TicksFromParts({2026, 3, 1, 23, 0, 0});
// One minute in the clock's ticks, the unit of fireTime.
constexpr int64_t kMinute = 60 * WallClock::kTicksPerSecond;

// Gives each test a fixed clock at UTC and one registered channel. The clock, the settings and the
// notifications are reached through static calls, so tests share them within a process.
class LocalNotificationsTest : public testing_support::EngineFixture {
 protected:
  LocalNotificationsTest() {
    WallClock::SetOverride([] { return kNow; });
    WallClock::SetTimeZoneOffset(std::chrono::minutes(0));
    notify::Channel channel;
    channel.id = "default_channel";
    channel.name = "Default Channel";
    LocalNotifications::RegisterNotificationChannel(channel);
  }
  ~LocalNotificationsTest() override {
    // Hands the clock, the time zone and the settings back, since values left here would carry
    // over into the next test in the same process.
    WallClock::SetOverride({});
    WallClock::SetTimeZoneOffset(std::nullopt);
    engine::Settings::Reset();
  }

  // Fills the same fields on every call, so a notification read back from the file can be compared
  // with a freshly built one.
  static notify::Notification At(int64_t fireTime, std::string title = "t") {
    notify::Notification n;
    n.title = std::move(title);
    n.text = "text";
    n.smallIcon = "small_icon";
    n.largeIcon = "large_icon";
    n.fireTime = fireTime;
    n.shouldAutoCancel = true;
    return n;
  }
  static std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    for (const notify::Scheduled& s : LocalNotifications::Notifications()) ids.push_back(s.id);
    return ids;
  }

  // Members are built before the constructor body runs, so the data folder is in place when the
  // channel is registered.
  testing_support::ScopedDataDir data;
};

TEST_F(LocalNotificationsTest, ScheduledNotificationsAreKeptInTheFileWithTheirFireTimeAndIds) {
  // The extra 1234 ticks are less than a second. The file stores whole seconds, so 23:00 plus five
  // minutes is written as 23:05:00 and the rest is lost.
  const int32_t a = LocalNotifications::SendNotification(At(kNow + 5 * kMinute + 1234), "default_channel");
  const int32_t b = LocalNotifications::SendNotification(At(kNow + 35 * kMinute, "refill"), "default_channel");
  EXPECT_GT(a, 0);
  EXPECT_EQ(b, a + 1);

  std::ifstream in(LocalNotifications::File());
  const nlohmann::json file = nlohmann::json::parse(in);
  ASSERT_EQ(file["notifications"].size(), 2u);
  EXPECT_EQ(file["notifications"][0]["fireTime"], "2026-03-01 23:05:00") << "whole seconds";
  EXPECT_EQ(file["notifications"][1]["title"], "refill");
  EXPECT_EQ(file["notifications"][1]["channel"], "default_channel");
  EXPECT_EQ(file["notifications"][1]["smallIcon"], "small_icon");
  EXPECT_EQ(file["notifications"][1]["autoCancel"], true);
  EXPECT_EQ(file["channels"][0]["id"], "default_channel");
  EXPECT_TRUE(log.Contains("Notify: scheduled #" + std::to_string(b) + " on default_channel for 2026-03-01 23:35:00 (2 in notifications.json)"));

  // Read back as written: the next run of the app finds the same.
  const std::vector<notify::Scheduled> kept = LocalNotifications::Notifications();
  ASSERT_EQ(kept.size(), 2u);
  // This one was scheduled on a whole second, so it survives the round trip unchanged; the first
  // would differ by its 1234 ticks.
  EXPECT_EQ(kept[1].notification, At(kNow + 35 * kMinute, "refill"));
  EXPECT_EQ(LocalNotifications::SendNotification(At(kNow), "default_channel"), b + 1) << "ids go on from the file";
}

TEST_F(LocalNotificationsTest, ANotificationOnAChannelNeverRegisteredIsDroppedAndSaidSo) {
  // The refusal shows in the return value of -1 and in the log, and nothing is stored.
  EXPECT_EQ(LocalNotifications::SendNotification(At(kNow + kMinute), "other"), -1);
  EXPECT_TRUE(LocalNotifications::Notifications().empty());
  EXPECT_TRUE(log.Contains("Notify: no channel other"));
}

TEST_F(LocalNotificationsTest, CancelsTakeOneOrEverythingOrWhatHasNotBeenShownYet) {
  // A fire time one minute in the past counts as already shown, which is what separates this one
  // from the two below.
  const int32_t shown = LocalNotifications::SendNotification(At(kNow - kMinute), "default_channel");
  const int32_t soon = LocalNotifications::SendNotification(At(kNow + kMinute), "default_channel");
  const int32_t later = LocalNotifications::SendNotification(At(kNow + 60 * kMinute), "default_channel");
  LocalNotifications::CancelNotification(soon);
  // An id that is not in the list is ignored, and the others stay.
  LocalNotifications::CancelNotification(9999);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{shown, later}));
  // Only entries still to come are removed. With soon already cancelled that leaves later, so the
  // shown one remains alone.
  LocalNotifications::CancelAllScheduledNotifications();
  EXPECT_EQ(Ids(), std::vector<int32_t>{shown}) << "the shown one stays";
  LocalNotifications::SendNotification(At(kNow + kMinute), "default_channel");
  // Takes the shown one and the one just added, hence "2 removed" in the log.
  LocalNotifications::CancelAllNotifications();
  EXPECT_TRUE(Ids().empty());
  EXPECT_TRUE(log.Contains("Notify: cancel all: 2 removed (0 in notifications.json)"));
  EXPECT_EQ(LocalNotifications::Channels().size(), 1u) << "channels stay";
}

TEST_F(LocalNotificationsTest, ADamagedFileIsLoggedAndCountsAsHoldingNothing) {
  // The three texts fail at different depths: not JSON at all, an entry without its channel and
  // fire time, and a fire time that cannot be parsed. A single bad entry makes the whole file
  // count as empty.
  for (const std::string bad : {"not json", R"({"notifications":[{"id":1}]})",
                                R"({"notifications":[{"id":1,"channel":"c","fireTime":"soon"}]})"}) {
    SCOPED_TRACE(bad);
    std::ofstream(LocalNotifications::File()) << bad;
    // Cleared in each round, so a message from an earlier text cannot satisfy the check.
    log.Clear();
    EXPECT_TRUE(LocalNotifications::Notifications().empty());
    EXPECT_TRUE(log.Contains("is unreadable"));
  }
  // The channel went with the file; registered again, scheduling goes on.
  notify::Channel channel;
  channel.id = "default_channel";
  LocalNotifications::RegisterNotificationChannel(channel);
  // Ids go on from what the file holds, and it now holds nothing readable, so numbering starts at
  // 1 again.
  EXPECT_EQ(LocalNotifications::SendNotification(At(kNow + kMinute), "default_channel"), 1);
  EXPECT_EQ(LocalNotifications::Notifications().size(), 1u);
}

TEST_F(LocalNotificationsTest, ThePermissionSettingIsTheAnswerToTheRequest) {
  const struct {
    const char* setting;
    bool granted;
  } cases[] = {{nullptr, true}, {"granted", true}, {"denied", false}, {"maybe", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    // Settings and permission state are both reset, so the answer of one row cannot decide the
    // next; the first row relies on the setting being absent.
    engine::Settings::Reset();
    engine::Permission::Reset();
    if (c.setting) engine::Settings::SetFlag(LocalNotifications::kPermissionSetting, c.setting);
    LocalNotifications::ApplyPermissionSetting();
    bool granted = false;
    engine::PermissionCallbacks callbacks;
    callbacks.PermissionGranted = [&](const std::string&) { granted = true; };
    engine::Permission::RequestUserPermission(engine::Permission::PostNotifications, callbacks);
    // The answer is checked only after a step of the engine. On a refusal the granted callback
    // does not run, so the flag keeps its initial false.
    Step();
    EXPECT_EQ(granted, c.granted);
  }
}

}  // namespace
