// The device's local notifications, as a local stand-in: channels, notifications scheduled for a
// local fire time, cancelling one, all, or all not yet shown. What is registered and scheduled is
// kept in "notifications.json" in the data folder (so it outlives the process, as the device's
// would) and every call writes one log line. A notification whose fire time has come counts as
// shown. The player's answer to the notification permission request is the setting
// "notify.permission": "granted" (the default) or "denied".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace notify {

// The device's importance levels.
enum class Importance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct Channel {
  std::string id;
  std::string name;
  std::string description;
  Importance importance = Importance::Default;
  std::string group;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;

  bool operator==(const Channel&) const = default;
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  // Local clock ticks (100 ns since 0001-01-01), whole seconds.
  int64_t fireTime = 0;
  bool shouldAutoCancel = false;

  bool operator==(const Notification&) const = default;
};

struct Scheduled {
  int32_t id = 0;
  std::string channel;
  Notification notification;

  bool operator==(const Scheduled&) const = default;
};

class LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.json";
  static constexpr const char* kPermissionSetting = "notify.permission";

  // Makes the setting the answer later permission requests get (engine::Permission).
  static void ApplyPermissionSetting();

  // Adds the channel, or replaces the one with its id.
  static void RegisterNotificationChannel(const Channel& channel);
  static std::vector<Channel> Channels();

  // The id the device gives the notification; -1 (logged, nothing kept) when the channel is not
  // registered or the file cannot be written.
  static int32_t SendNotification(const Notification& notification, std::string_view channelId);
  // Shown or scheduled; an unknown id changes nothing.
  static void CancelNotification(int32_t id);
  // Everything, shown or scheduled.
  static void CancelAllNotifications();
  // Everything whose fire time has not come yet.
  static void CancelAllScheduledNotifications();

  // Everything kept, in scheduling order.
  static std::vector<Scheduled> Notifications();
  static std::filesystem::path File();
};

}  // namespace notify
