// What the game does on pause, resume and quit.
#include "core/app/ApplicationController.h"

#include <string>

#include "core/app/AppServices.h"
#include "core/log/DebugUtils.h"
#include "core/app/GlobalVariables.h"
#include "core/record/UserDataManager.h"
#include "engine/loop/WallClock.h"

namespace game {

// Pause and quit both write the record before they touch the reminders, and resume only cancels
// them. Pause and resume share ResumeFromDesktop: pause reads it, resume sets it back to true.
void ApplicationController::ProcessApplicationPause(bool isPause) {
  DebugUtils::Log(DebugType::Other, "ProcessApplicationPause: " + DebugUtils::TextOf(isPause) +
                                        ", ResumeFromDesktop: " +
                                        DebugUtils::TextOf(GlobalVariables::ResumeFromDesktop));
  if (isPause) {
    // A paused app may be ended without another word: the save must be on disk first.
    UserDataManager::Instance().Save(true);
    UserDataManager::Instance().WaitForSaves();
    // The mark is tested after the save, so a trip to an outside activity skips the reminders but
    // still stores the record.
    if (!GlobalVariables::ResumeFromDesktop) {
      DebugUtils::Log(DebugType::Other,
                      "App paused during external activity - skipping notification registration");
      return;
    }
    DebugUtils::Log(DebugType::Other, "App paused during normal gameplay - registering notifications");
    if (AppServices* services = AppServices::Instance()) services->RegisterNotifications();
    return;
  }
  DebugUtils::Log(DebugType::Other, "App resumed - clearing all notifications");
  if (AppServices* services = AppServices::Instance()) services->UnregisterAllNotifications();
  // A false mark thus covers one trip: the next pause schedules reminders again unless the mark
  // was cleared anew.
  GlobalVariables::ResumeFromDesktop = true;
}

void ApplicationController::ProcessApplicationQuit() {
  DebugUtils::Log(DebugType::Other, "ProcessApplicationQuit");
  UserDataManager& data = UserDataManager::Instance();
  // Stamped before Save, or the written record would keep the previous quit time.
  data.userData().LastQuitTime = engine::WallClock::LocalTicks();
  data.Save(true);
  data.WaitForSaves();
  // Unlike pause, quitting does not look at ResumeFromDesktop.
  if (AppServices* services = AppServices::Instance()) services->RegisterNotifications();
}

}  // namespace game
