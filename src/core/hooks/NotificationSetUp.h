// What the server start-up asks of the notification service, which sits above it: set itself up
// on the signed-in manager. The service registers its answer at start-up; without one there are
// no notifications.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class NakamaManager;
struct NakamaConfig;

class NotificationSetUp : public RegisteredHook<NotificationSetUp> {
 public:
  static constexpr const char* kHookName = "NotificationSetUp";

  virtual ~NotificationSetUp() = default;

  // True when the service is set up.
  virtual bool SetUpNotifications(NakamaManager* nakamaManager, const NakamaConfig& config) = 0;
};

}  // namespace game
