/*
 * Each Watch registers its socket in a map shared under the owner's mutex, and Run's thread goes
 * over that map about every 50 ms, so a cut comes slightly after its deadline. A Watch must end
 * before its descriptor is closed, or a reused number could be shut down, and before the owner is
 * destroyed.
 */
#include "ConnectionDeadlines.h"

#include <sys/socket.h>

namespace gmserver {

ConnectionDeadlines::ConnectionDeadlines() : thread_([this] { Run(); }) {}

ConnectionDeadlines::~ConnectionDeadlines() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  thread_.join();
}

ConnectionDeadlines::Watch::Watch(ConnectionDeadlines& owner, int fd) : owner_(owner) {
  std::lock_guard lock(owner_.mutex_);
  id_ = owner_.next_++;
  owner_.entries_.emplace(id_, Entry{fd});
}

ConnectionDeadlines::Watch::~Watch() {
  std::lock_guard lock(owner_.mutex_);
  owner_.entries_.erase(id_);
}

void ConnectionDeadlines::Watch::Within(std::chrono::milliseconds time) {
  std::lock_guard lock(owner_.mutex_);
  owner_.entries_.at(id_).deadline = Clock::now() + time;
}

void ConnectionDeadlines::Watch::Clear() {
  std::lock_guard lock(owner_.mutex_);
  owner_.entries_.at(id_).deadline = Clock::time_point::max();
}

void ConnectionDeadlines::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const auto now = Clock::now();
    for (auto& [id, e] : entries_) {
      if (e.deadline > now) continue;
      // The blocked read or write returns with an error and the connection's thread ends it.
      ::shutdown(e.fd, SHUT_RDWR);
      // Without this reset every later pass would shut the same socket down again.
      e.deadline = Clock::time_point::max();
    }
    stop_.wait_for(lock, std::chrono::milliseconds(50));
  }
}

}  // namespace gmserver
