// The castle scene's small helper for the feedback mail and the support pop-up. It sits on an
// object of the castle scene, where all its callers run; nothing creates it in code.
#pragma once

#include <string>
#include <string_view>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

class Function : public engine::Component, public SingletonComponent<Function> {
 public:
  // The setting holding the publisher's contact mailbox the feedback goes to.
  static constexpr std::string_view kSupportMailSetting = "support.mail";
  static constexpr std::string_view MailSubject = "Gildmere Feedback";

  // The component, stored when it wakes; null before.
  static Function* Instance() { return Current(); }

  // Composes the feedback mail (subject, and a body with room for the player's words followed
  // by the game's and device's facts) and hands it to the device's mail application.
  void SendMail();
  // The support pop-up, with this component as host.
  void OpenSupport();
  // The "mailto:" address SendMail opens.
  static std::string FeedbackMailUrl();
  // The standard name of the device's local time zone.
  static std::string GetCurrentTimeZone();
  // Percent-escapes every byte but letters, digits and "-_.~" (spaces as "%20", which mail
  // applications read as spaces, unlike "+").
  static std::string EscapeUrl(std::string_view text);

 protected:
  void Awake() override;

 private:
  static std::string MailBody();
};

}  // namespace game
