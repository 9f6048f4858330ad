// The one way a lower folder reaches a higher one: the higher class registers itself at start-up
// (when it wakes) as the answer to a hook interface the lower folder declares, and the lower
// class asks Instance(). Without a registration the answer is null, logged once.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/system/Debug.h"

namespace game {

// T names itself with `static constexpr const char* kHookName`. A hook whose absence loses
// something the player would see also says what with `static constexpr const char*
// kWhenMissing`: that warning is logged once, when nothing is registered or the registered
// answer is gone. A listener that may well be absent says `static constexpr bool kSilent = true`
// and is never logged.
template <class T>
class RegisteredHook {
 public:
  // The registered answer; null when it is gone (another scene) or was never registered.
  static T* Instance() {
    T* answer = provider_ ? provider_() : nullptr;
    if constexpr (requires { T::kSilent; }) {
      return answer;
    } else if constexpr (requires { T::kWhenMissing; }) {
      if (answer == nullptr && !std::exchange(missingLogged_, true)) {
        engine::Debug::LogWarning(std::string(T::kHookName) + ": " + T::kWhenMissing);
      }
    } else if (!provider_ && !std::exchange(missingLogged_, true)) {
      engine::Debug::Log(std::string(T::kHookName) + ": nothing registered yet");
    }
    return answer;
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
