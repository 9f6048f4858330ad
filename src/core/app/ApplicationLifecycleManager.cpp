// The persistent receiver of the app's pause, resume and quit.
#include "core/app/ApplicationLifecycleManager.h"

#include "core/app/ApplicationController.h"
#include "core/log/DebugUtils.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

namespace game {

void ApplicationLifecycleManager::Awake() {
  if (instance) {
    DebugUtils::Log(DebugType::Other, "ApplicationLifecycleManager instance already exists, destroying duplicate");
    engine::Object::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
  DebugUtils::Log(DebugType::Other, "ApplicationLifecycleManager initialized and set to persist");
}

void ApplicationLifecycleManager::OnApplicationPause(bool paused) {
  if (instance != this) return;  // a duplicate waiting for its destruction
  DebugUtils::Log(DebugType::Other, "OnApplicationPause: " + DebugUtils::TextOf(paused));
  ApplicationController::ProcessApplicationPause(paused);
}

void ApplicationLifecycleManager::OnApplicationQuit() {
  if (instance != this) return;
  DebugUtils::Log(DebugType::Other, "OnApplicationQuit");
  ApplicationController::ProcessApplicationQuit();
}

void ApplicationLifecycleManager::OnDestroy() {
  if (instance != this) return;
  instance.reset();
  DebugUtils::Log(DebugType::Other, "ApplicationLifecycleManager destroyed");
}

}  // namespace game
