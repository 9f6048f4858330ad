// What core's own classes ask of the services above core: error events, the player's reminders
// and the social account. legacy/AppServiceAnswers is the answer; the boot registers it when
// it wakes.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "analytics/Event.h"
#include "core/hooks/RegisteredHook.h"

namespace game {

class AppServices : public RegisteredHook<AppServices> {
 public:
  static constexpr const char* kHookName = "AppServices";

  virtual ~AppServices() = default;

  virtual void SendErrorEvent(analytics::Severity severity, std::string_view eventName,
                              const std::map<std::string, std::string>& attributes) = 0;
  virtual void RegisterNotifications() = 0;
  virtual void UnregisterAllNotifications() = 0;
  virtual bool CheckFacebookLogin() = 0;
  // False when no social client is there to send it.
  virtual bool SendBugInfo(const std::string& report) = 0;
};

}  // namespace game
