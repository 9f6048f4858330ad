// The one way a lower folder reaches a higher one: the higher class registers itself at start-up
// (when it wakes) as the answer to a hook interface the lower folder declares, and the lower
// class asks Instance(). Without a registration the answer is null, logged once.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/system/Debug.h"

namespace game {

// T names itself with `static constexpr const char* kHookName`.
template <class T>
class RegisteredHook {
 public:
  // The registered answer; null when it is gone (another scene) or was never registered.
  static T* Instance() {
    if (provider_) return provider_();
    if (!std::exchange(missingLogged_, true)) {
      engine::Debug::Log(std::string(T::kHookName) + ": nothing registered yet");
    }
    return nullptr;
  }
  // The same without the line: for callers to whom a missing answer is no news (tools that
  // make records without the game's services).
  static T* IfRegistered() { return provider_ ? provider_() : nullptr; }
  // An empty provider unregisters.
  static void SetProvider(std::function<T*()> provider) {
    provider_ = std::move(provider);
    missingLogged_ = false;
  }

 private:
  static inline std::function<T*()> provider_;
  static inline bool missingLogged_ = false;
};

}  // namespace game
