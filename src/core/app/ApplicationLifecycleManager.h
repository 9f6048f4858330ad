// The persistent component that hears the app's pause, resume and quit from the engine and
// hands them to ApplicationController. The boot object adds it to itself.
#pragma once

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

class ApplicationLifecycleManager : public engine::Component, public SingletonComponent<ApplicationLifecycleManager, InstancePolicy::KeepFirst> {
 public:
  // The live manager, or null.
  static ApplicationLifecycleManager* Instance() { return Current(); }

 protected:
  // The first one keeps its object across scene loads; a later one destroys its whole object.
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
};

}  // namespace game
