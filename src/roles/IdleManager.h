// The idle scheduler: picks and plays idle actions for the free castle characters. The idle
// actions are not played yet: no idle action starts, so a character's idle cycle waits.
#pragma once

#include "core/app/SingletonComponent.h"
#include "core/types/RoleType.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

class IdleManager : public engine::Component, public SingletonComponent<IdleManager> {
 public:
  // The castle scene's scheduler; null elsewhere.
  static IdleManager* Instance() { return Current(); }

  // A story starts: every idle action stops.
  void StopAllIdle();
  // A free character has waited its idle time.
  void StartIdleAction(RoleType roleType);

 protected:
  void Awake() override { ClaimInstance(); }
};

}  // namespace game
