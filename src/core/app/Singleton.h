// Base of the game's plain single instances: one T per program, made on first use.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace game {

// Derive as `class X : public Singleton<X>`; X needs a public parameterless constructor (tests
// build private copies that way). The instance is never replaced or released before exit.
template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static T& Instance() {
    // Fast path without the lock once the instance is published.
    if (T* existing = instance.load(std::memory_order_acquire)) {
      return *existing;
    }
    std::lock_guard<std::mutex> guard(_lock);
    if (T* existing = instance.load(std::memory_order_relaxed)) {
      return *existing;
    }
    // A throwing constructor leaves nothing behind; the guard still releases the lock.
    owned = std::make_unique<T>();
    instance.store(owned.get(), std::memory_order_release);
    return *owned;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  static inline std::atomic<T*> instance{nullptr};
  static inline std::mutex _lock;
  static inline std::unique_ptr<T> owned;
};

}  // namespace game
