// The persistent receiver of the app's pause, resume and quit.
#include "core/app/ApplicationLifecycleManager.h"

#include "core/app/ApplicationController.h"
#include "core/log/DebugUtils.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

namespace game {

// Passes the engine's pause and quit calls on to ApplicationController, from one instance only.
// Awake claims the instance slot, and the other callbacks return at once unless this object holds
// it, so two managers alive for a moment do not forward the same event twice.
void ApplicationLifecycleManager::Awake() {
  if (!ClaimInstance()) {
    DebugUtils::Log(DebugType::Other, "ApplicationLifecycleManager instance already exists, destroying duplicate");
    return;
  }
  DebugUtils::Log(DebugType::Other, "ApplicationLifecycleManager initialized and set to persist");
}

void ApplicationLifecycleManager::OnApplicationPause(bool paused) {
  if (!IsInstance()) return;  // a duplicate waiting for its destruction
  DebugUtils::Log(DebugType::Other, "OnApplicationPause: " + DebugUtils::TextOf(paused));
  ApplicationController::ProcessApplicationPause(paused);
}

void ApplicationLifecycleManager::OnApplicationQuit() {
  if (!IsInstance()) return;
  DebugUtils::Log(DebugType::Other, "OnApplicationQuit");
  ApplicationController::ProcessApplicationQuit();
}

void ApplicationLifecycleManager::OnDestroy() {
  // A duplicate is destroyed through here too; without this test it would give up the slot.
  if (!IsInstance()) return;
  ReleaseInstance();
  DebugUtils::Log(DebugType::Other, "ApplicationLifecycleManager destroyed");
}

}  // namespace game
