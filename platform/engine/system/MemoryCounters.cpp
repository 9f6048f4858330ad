// Memory figures from glibc's allocator statistics.
#include "engine/system/MemoryCounters.h"

#include <malloc.h>

#include <mutex>

namespace engine {
namespace {

// Read answers from the override when one is set, otherwise from mallinfo2; without glibc 2.33 or
// newer the figures stay zero. One mutex guards the override.
std::mutex overrideMutex;
std::function<MemoryCounters()> overrideSource;

}  // namespace

MemoryCounters MemoryCounters::Read() {
  {
    std::lock_guard<std::mutex> lock(overrideMutex);
    // Runs with the mutex held, so the source must not call Read or SetOverride itself.
    if (overrideSource) return overrideSource();
  }
  MemoryCounters counters;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  counters.managedHeapInUse = static_cast<int64_t>(info.uordblks);
  // hblkhd counts blocks mapped outside the arenas, so both totals add it.
  counters.totalAllocated = static_cast<int64_t>(info.uordblks + info.hblkhd);
  counters.totalReserved = static_cast<int64_t>(info.arena + info.hblkhd);
  counters.totalUnusedReserved = static_cast<int64_t>(info.fordblks);
#endif
  return counters;
}

void MemoryCounters::SetOverride(std::function<MemoryCounters()> source) {
  std::lock_guard<std::mutex> lock(overrideMutex);
  overrideSource = std::move(source);
}

}  // namespace engine
