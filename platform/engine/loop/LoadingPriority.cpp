// The recorded background-loading priority.
#include "engine/loop/LoadingPriority.h"

#include <atomic>

#include "engine/objects/EngineHooks.h"

namespace engine {
namespace {

// Holds one process-wide atomic priority; the first use also registers the engine reset that puts
// BelowNormal back.
std::atomic<ThreadPriority>& Value() {
  static std::atomic<ThreadPriority> value{ThreadPriority::BelowNormal};
  // A static initializer, so the reset is hooked once however often Value is called.
  static const bool hooked = [] {
    EngineHooks::AddReset([] { Value().store(ThreadPriority::BelowNormal); });
    return true;
  }();
  (void)hooked;
  return value;
}

}  // namespace

ThreadPriority LoadingPriority::background() { return Value().load(); }

void LoadingPriority::SetBackground(ThreadPriority priority) { Value().store(priority); }

}  // namespace engine
