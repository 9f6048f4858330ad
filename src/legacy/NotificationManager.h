// The local reminders: scheduled when the app leaves, cancelled when it comes back. So far only
// the ids of what is scheduled are kept; the device's notifications layer is not there yet.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

class NotificationManager {
 public:
  // Cancels what it had scheduled, then schedules the play reminder for day 2 and the reward
  // reminders for days 4, 6, 8, 11, 14 and 24.
  static void RegisterNotifications();
  // Cancels every reminder whose id it recorded.
  static void UnregisterAllNotifications();
  // Does nothing; start-up calls it before cancelling the reminders.
  static void RegisterForNotification() {}

  // The reminders scheduled and not cancelled, by notification id.
  static const std::vector<int32_t>& ScheduledIds() { return notificationIds; }

 private:
  static inline std::vector<int32_t> notificationIds;
};

}  // namespace game
