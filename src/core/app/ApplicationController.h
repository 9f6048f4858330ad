// What the game does when the app goes to the background, comes back or ends: save the record
// for the save sync, schedule or cancel the local reminders, and stamp the quit time.
#pragma once

namespace game {

class ApplicationController {
 public:
  // isPause true when the app goes to the background, false when it comes back. Pausing saves
  // the record with notification and, unless the game itself sent the player to an outside
  // activity, schedules the reminders; coming back cancels them and clears that mark.
  static void ProcessApplicationPause(bool isPause);
  // Stamps LastQuitTime in local clock ticks, saves with notification and schedules the
  // reminders. A failing save passes on and the steps after it do not run.
  static void ProcessApplicationQuit();
};

}  // namespace game
