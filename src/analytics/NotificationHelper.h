// The game's use of the device's local notifications: one channel, "default_channel", and
// notifications sent on it with a delay from now.
#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>
#include <string_view>

namespace game {

class NotificationHelper {
 public:
  // A time span in clock ticks (100 ns).
  using Delay = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

  static constexpr const char* kChannelId = "default_channel";
  static constexpr const char* kChannelName = "Default Channel";
  static constexpr const char* kChannelDescription = "Generic Game notifications";
  static constexpr const char* kSmallIcon = "small_icon";
  static constexpr const char* kLargeIcon = "large_icon";

  // Schedules the notification `delay` (in whole seconds) from the local clock's now, with
  // the app's icons, cancelled when tapped; the device's id. -1, scheduling nothing, without
  // the notification permission.
  static int32_t SendNotification(Delay delay, std::string_view title, std::string_view message);
  // Shown or scheduled.
  static void CancelNotification(int32_t id);
  // Everything of the app, shown or scheduled.
  static void ClearNotifications();
  // Registers "default_channel" (default importance, nothing else switched on). The start-up
  // calls it before anything can be scheduled.
  static void Initialize();
};

}  // namespace game
