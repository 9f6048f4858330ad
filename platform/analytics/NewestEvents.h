// The newest events a local client keeps in memory for tests to read: older ones are forgotten
// first. Safe from any thread.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace analytics {

template <class T>
class NewestEvents {
 public:
  explicit NewestEvents(std::size_t maxKept) : maxKept_(maxKept) {}

  void Add(T event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
    if (events_.size() > maxKept_) {
      events_.erase(events_.begin(), events_.end() - static_cast<std::ptrdiff_t>(maxKept_));
    }
  }
  std::vector<T> All() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
  }

 private:
  const std::size_t maxKept_;
  mutable std::mutex mutex_;
  std::vector<T> events_;
};

}  // namespace analytics
