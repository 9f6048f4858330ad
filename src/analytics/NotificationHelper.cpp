// The game's channel and notifications on the device's local notifications.
#include "analytics/NotificationHelper.h"

#include <string>

#include "core/config/GeneralConfig.h"
#include "engine/loop/WallClock.h"
#include "notify/LocalNotifications.h"

namespace game {

int32_t NotificationHelper::SendNotification(Delay delay, std::string_view title, std::string_view message) {
  if (!GeneralConfig::HasNotificationPermission) return -1;
  // Whole seconds, rounded up: a reminder for 07:30 measured from a now with a fraction of a
  // second must not fire at 07:29:59.
  const std::chrono::milliseconds wait = std::chrono::ceil<std::chrono::seconds>(delay);
  notify::Notification notification;
  notification.title = std::string(title);
  notification.text = std::string(message);
  notification.smallIcon = kSmallIcon;
  notification.largeIcon = kLargeIcon;
  notification.fireTime = engine::WallClock::LocalTicks() + std::chrono::duration_cast<Delay>(wait).count();
  notification.shouldAutoCancel = true;
  return notify::LocalNotifications::SendNotification(notification, kChannelId);
}

void NotificationHelper::CancelNotification(int32_t id) { notify::LocalNotifications::CancelNotification(id); }

void NotificationHelper::ClearNotifications() {
  notify::LocalNotifications::CancelAllNotifications();
  notify::LocalNotifications::CancelAllScheduledNotifications();
}

void NotificationHelper::Initialize() {
  notify::Channel channel;
  channel.id = kChannelId;
  channel.name = kChannelName;
  channel.description = kChannelDescription;
  channel.importance = notify::Importance::Default;
  notify::LocalNotifications::RegisterNotificationChannel(channel);
}

}  // namespace game
