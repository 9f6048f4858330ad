// The open tickets with their deadlines, under one lock.
#include "engine/loop/RealIo.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Tracks work in flight as ticket ids mapped to real-time deadlines. Begin adds an entry, ending
// the ticket erases it and wakes the waiters, and WaitWhileInFlight blocks while a deadline still
// lies ahead. One mutex guards the map and the id counter.
struct Registry {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<uint64_t, RealIo::Clock::time_point> deadlines;
  // Starts at 1 because id 0 marks a ticket that is not open.
  uint64_t next = 1;
};

Registry& Get() {
  // Never destroyed: tickets may end on worker threads during the process's exit.
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

RealIo::Ticket& RealIo::Ticket::operator=(Ticket&& other) noexcept {
  if (this != &other) {
    End();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void RealIo::Ticket::End() {
  if (id_ == 0) return;
  Registry& r = Get();
  {
    std::lock_guard lock(r.mutex);
    r.deadlines.erase(id_);
  }
  id_ = 0;
  r.changed.notify_all();
}

RealIo::Ticket RealIo::Begin(std::chrono::milliseconds limit) {
  Registry& r = Get();
  std::lock_guard lock(r.mutex);
  const uint64_t id = r.next++;
  // A negative limit counts as zero: the work is listed but never holds the clock.
  r.deadlines.emplace(id, Clock::now() + std::max(limit, std::chrono::milliseconds(0)));
  return Ticket(id);
}

bool RealIo::WaitWhileInFlight(const std::atomic<bool>* stop) {
  Registry& r = Get();
  std::unique_lock lock(r.mutex);
  bool waited = false;
  for (;;) {
    if (stop != nullptr && stop->load()) return waited;
    const Clock::time_point now = Clock::now();
    Clock::time_point latest = now;
    for (const auto& [id, deadline] : r.deadlines) latest = std::max(latest, deadline);
    if (latest <= now) return waited;
    waited = true;
    // Setting stop notifies nobody, hence the 100 ms cap: with 250 ms left it wakes after about
    // 100, 200 and 250.
    r.changed.wait_until(lock, std::min(latest, now + std::chrono::milliseconds(100)));
  }
}

std::size_t RealIo::InFlight() {
  Registry& r = Get();
  std::lock_guard lock(r.mutex);
  return r.deadlines.size();
}

}  // namespace engine
