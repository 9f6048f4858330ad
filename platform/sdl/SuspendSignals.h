// The terminal's stop and continue (SIGTSTP, Ctrl+Z, and SIGCONT) as the application's pause and
// resume. A stop is held until the next frame's input, where the game pauses (and so saves) on
// the main thread; only then does the process stop as the terminal asked. The continue that
// wakes it resumes the game. A stop that cannot be caught (SIGSTOP) pauses nothing, so its
// continue resumes nothing. Quitting signals are the app's own.
#pragma once

namespace sdl {

class SuspendSignals {
 public:
  // How the process really stops once the game has paused; tests put a recorder here.
  using StopProcess = void (*)();

  // Installs the handlers and the per-frame delivery (once per run; a second call only
  // replaces `stop`).
  static void Install(StopProcess stop = &StopNow);
  // Gives the signals back their default handling.
  static void Uninstall();
  // Delivers a held stop or continue; run at each frame's input.
  static void Poll();
  // Stops the process with the default SIGTSTP handling, then takes the signal over again.
  static void StopNow();
};

}  // namespace sdl
