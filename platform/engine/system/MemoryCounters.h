// The process's memory figures, in bytes, as the development overlays show them.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct MemoryCounters {
  int64_t managedHeapInUse = 0;
  int64_t totalReserved = 0;
  int64_t totalAllocated = 0;
  int64_t graphicsDriver = 0;
  int64_t totalUnusedReserved = 0;

  // From the allocator (the heap in use stands for the managed heap; headless, the graphics
  // driver holds nothing), unless an override is set.
  static MemoryCounters Read();
  // Tests fix the figures; an empty function goes back to the allocator.
  static void SetOverride(std::function<MemoryCounters()> source);
};

}  // namespace engine
