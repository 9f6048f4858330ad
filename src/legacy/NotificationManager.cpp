// The local reminders.
#include "legacy/NotificationManager.h"

#include <array>

#include "core/config/GeneralConfig.h"

namespace game {

namespace {

// Rebuilds the list of reminder ids, each a base id from GeneralConfig plus its day number.
// Registering clears the list first, so repeated calls leave the same seven entries instead of
// piling up duplicates.
constexpr int32_t kPlayReminderDay = 2;
constexpr std::array<int32_t, 6> kRewardReminderDays = {4, 6, 8, 11, 14, 24};

}  // namespace

void NotificationManager::RegisterNotifications() {
  UnregisterAllNotifications();
  notificationIds.push_back(GeneralConfig::RemindPlayNotificationID + kPlayReminderDay);
  for (const int32_t day : kRewardReminderDays) {
    notificationIds.push_back(GeneralConfig::RemindRewardNotificationID + day);
  }
}

void NotificationManager::UnregisterAllNotifications() { notificationIds.clear(); }

}  // namespace game
