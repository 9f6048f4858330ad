// Core's error events, reminders and crash reports, answered by the analytics folder.
#include "legacy/AppServiceAnswers.h"

#include "analytics/AnalyticsEvents.h"
#include "legacy/FacebookUtilities.h"
#include "legacy/NotificationManager.h"
#include "core/app/AppServices.h"

namespace game {

namespace {

// Holds no state; each call is passed straight to the class that does the work.
class Answers final : public AppServices {
 public:
  void SendErrorEvent(analytics::Severity severity, std::string_view eventName,
                      const std::map<std::string, std::string>& attributes) override {
    AnalyticsEvents::SendErrorEvent(severity, eventName, attributes);
  }
  void RegisterNotifications() override { NotificationManager::RegisterNotifications(); }
  void UnregisterAllNotifications() override { NotificationManager::UnregisterAllNotifications(); }
  bool CheckFacebookLogin() override { return FacebookUtilities::CheckFacebookLogin(); }
  // True means that a component took the report, not that it was delivered: the upload runs later
  // and may still fail.
  bool SendBugInfo(const std::string& report) override {
    FacebookUtilities* social = FacebookUtilities::instance();
    if (social == nullptr) return false;
    social->SendBugInfo(report);
    return true;
  }
};

}  // namespace

void AppServiceAnswers::Register() {
  // Built at the first Register and alive until the program ends, so the pointer handed out stays
  // valid. Being static, it needs no capture in the provider.
  static Answers answers;
  AppServices::SetProvider([]() -> AppServices* { return &answers; });
}

}  // namespace game
