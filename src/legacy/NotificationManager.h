// The local reminders: scheduled when the app is paused or quit, cancelled when it comes back.
// One play reminder (day 2 at 07:30), six reward reminders (days 4, 6, 8, 11, 14 and 24 at
// 18:30), each with one of its kind's three texts (drawn from the clock's second, apart from the
// game's seeded draws), and up to two life notices. Titles are the game's name. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

class NotificationManager {
 public:
  // Cancels everything, forgets the ids, then schedules the play reminder, the reward
  // reminders in day order and the life notices, keeping each id (-1 without permission).
  static void RegisterNotifications();
  // Cancels every kept id, then everything of the app. The ids stay kept.
  static void UnregisterAllNotifications();
  // Does nothing; start-up calls it before cancelling the reminders.
  static void RegisterForNotification() {}
  static void ClearNotifications();

  // The reminder at `hour`:`minute` local time on the date `days` days from now (a day later
  // when that moment is not after now), with one of `texts` drawn at random.
  static void RegisterRemindPlayNotifications(int32_t days);
  static void RegisterRemindRewardNotifications(int32_t days);
  // While lives recover (not full, not unlimited, the settings' switch on): the one-life notice
  // 900 s after lifeConsumeTime and, below four lives, the refill notice; a moment already past
  // is as far in the future (a notice early loses nothing).
  static void RegisterLifeRecoverNotifications();

  // Reminders the game does not schedule today, kept for when it does.
  static void RegisterDailyBonusNotifications(int32_t days);
  // Schedules nothing when the moment is not ahead.
  static void RegisterHintNotifications(int32_t days);
  static void RegisterTestNotification();
  // The first of 12, 9, 7, 5 with day - 1 <= leaveDay; 0 when none.
  static int32_t GetNotificationRewardDay(int32_t leaveDay);

  // A debug line only (nothing in a release build).
  static void NotificationMessage(std::string_view title, std::string_view message, int64_t fireTicks);
  static void PrintNotification();

  // The device's ids of what was scheduled since the last registration.
  static const std::vector<int32_t>& NotificationIds() { return notificationIds; }

 private:
  static inline std::vector<int32_t> notificationIds;
};

}  // namespace game
