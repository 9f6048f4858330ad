// The analytics folder's answer to what core asks of it (core/AppServices).
#pragma once

namespace game {

class AppServiceAnswers {
 public:
  // Makes the analytics events, reminders and social account core's AppServices.
  static void Register();
};

}  // namespace game
