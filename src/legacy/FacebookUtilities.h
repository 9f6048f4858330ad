// The legacy social component on the boot object: its login state (never logged in) and the
// crash-report upload.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "net/HttpRequest.h"

namespace game {

class FacebookUtilities : public engine::Component {
 public:
  // The setting that holds the crash-report endpoint (a full http or https address).
  static constexpr const char* kCrashReportUrlSetting = "legacy.crashReportUrl";

  // The component the boot object carries; null before it wakes.
  static FacebookUtilities* instance() { return instance_.get(); }

  static bool CheckFacebookLogin() { return false; }
  // The legacy login only marks that an outside activity begins.
  void LoginWithFacebook();

  // Posts the report as the form fields "data", "platform" and "version" to the crash-report
  // endpoint, replacing an upload still waiting for its answer. The answer is only logged; a
  // failure is not retried. Main thread.
  void SendBugInfo(const std::string& info);

  FacebookUtilities();
  ~FacebookUtilities() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Upload(std::string url, net::FormFields fields);

  engine::Coroutine upload_;
  static inline engine::Handle<FacebookUtilities> instance_;
};

}  // namespace game
