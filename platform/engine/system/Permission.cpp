// The recorded runtime permissions, emptied on engine reset.
#include "engine/system/Permission.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "engine/objects/EngineHooks.h"
#include "engine/loop/MainThreadQueue.h"

namespace engine {
namespace {

// Keeps granted permissions, preset answers, a request log and an SDK level in one state guarded
// by a mutex. A request is logged and its answer chosen at once, but the grant and the callback
// wait for the task posted to the main thread queue. The first use of the state registers Reset
// with the engine hooks.
struct State {
  std::mutex mutex;
  std::set<std::string, std::less<>> granted;
  std::map<std::string, PermissionAnswer, std::less<>> answers;
  std::vector<std::string> requests;
  int sdkLevel = Permission::kDefaultSdkLevel;
};

State& Get() {
  static State state;
  // A static initialiser runs once, so Reset is registered a single time however often Get is
  // called.
  static const bool hooked = [] {
    EngineHooks::AddReset(&Permission::Reset);
    return true;
  }();
  (void)hooked;
  return state;
}

}  // namespace

bool Permission::HasUserAuthorizedPermission(std::string_view permission) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  return s.granted.contains(permission);
}

void Permission::RequestUserPermission(std::string_view permission, PermissionCallbacks callbacks) {
  State& s = Get();
  // Without a preset answer a request is granted.
  PermissionAnswer answer = PermissionAnswer::Granted;
  {
    std::lock_guard lock(s.mutex);
    s.requests.emplace_back(permission);
    // The answer is fixed here; a SetAnswer made before the posted task runs doesn't change it.
    if (const auto found = s.answers.find(permission); found != s.answers.end()) answer = found->second;
  }
  // The name is copied because the text behind the view may be gone when the task runs.
  MainThreadQueue::Main().Post([name = std::string(permission), answer, callbacks = std::move(callbacks)] {
    switch (answer) {
      case PermissionAnswer::Granted:
        // Granted before the callback, so HasUserAuthorizedPermission already returns true inside
        // it. The mutex isn't held around callbacks, which may therefore call back into this
        // class.
        SetGranted(name, true);
        if (callbacks.PermissionGranted) callbacks.PermissionGranted(name);
        break;
      case PermissionAnswer::Denied:
        // A denial leaves an earlier grant in place.
        if (callbacks.PermissionDenied) callbacks.PermissionDenied(name);
        break;
      case PermissionAnswer::DeniedAndDontAskAgain:
        if (callbacks.PermissionDeniedAndDontAskAgain) callbacks.PermissionDeniedAndDontAskAgain(name);
        break;
    }
  });
}

void Permission::SetAnswer(std::string permission, PermissionAnswer answer) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.answers[std::move(permission)] = answer;
}

void Permission::SetGranted(std::string permission, bool granted) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  if (granted) {
    s.granted.insert(std::move(permission));
  } else {
    // Does nothing when the permission was not granted.
    s.granted.erase(permission);
  }
}

std::vector<std::string> Permission::Requests() {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  return s.requests;
}

int Permission::SdkLevel() {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  return s.sdkLevel;
}

void Permission::SetSdkLevel(int level) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.sdkLevel = level;
}

void Permission::Reset() {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.granted.clear();
  s.answers.clear();
  s.requests.clear();
  s.sdkLevel = kDefaultSdkLevel;
}

}  // namespace engine
