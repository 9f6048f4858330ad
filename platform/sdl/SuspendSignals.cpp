// Terminal stop and continue into the application pause and resume.
#include "sdl/SuspendSignals.h"

#include <atomic>
#include <csignal>

#include "engine/objects/EngineHooks.h"
#include "engine/objects/Runtime.h"

namespace sdl {
namespace {

// The SIGTSTP handler only sets a flag. Poll, hooked into the frame's input stage, picks it up,
// pauses the application, stops the process and resumes once it wakes.
std::atomic<bool> stopHeld{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

SuspendSignals::StopProcess stopProcess = &SuspendSignals::StopNow;
bool hookAdded = false;

extern "C" void OnStop(int) { stopHeld.store(true); }

}  // namespace

void SuspendSignals::Install(StopProcess stop) {
  stopProcess = stop != nullptr ? stop : &StopNow;
  std::signal(SIGTSTP, OnStop);
  // Uninstall leaves the hook in place, so a second Install must not add another.
  if (!hookAdded) {
    engine::EngineHooks::Add(engine::FrameStage::Input, &SuspendSignals::Poll);
    hookAdded = true;
  }
}

void SuspendSignals::Uninstall() {
  std::signal(SIGTSTP, SIG_DFL);
  stopHeld.store(false);
  stopProcess = &StopNow;
}

void SuspendSignals::Poll() {
  if (!stopHeld.exchange(false)) return;
  engine::Runtime::Pause();
  // Returns once SIGCONT has woken the process.
  stopProcess();
  engine::Runtime::Resume();
}

void SuspendSignals::StopNow() {
  // The default action has to be back for the raised signal to stop the process; the handler
  // returns after waking.
  std::signal(SIGTSTP, SIG_DFL);
  std::raise(SIGTSTP);
  std::signal(SIGTSTP, OnStop);
}

}  // namespace sdl
