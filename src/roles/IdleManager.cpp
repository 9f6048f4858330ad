// The idle scheduler's entry points.
#include "roles/IdleManager.h"

#include <string>

#include "engine/system/Debug.h"

namespace game {

void IdleManager::StopAllIdle() { StopAllCoroutines(); }

void IdleManager::StartIdleAction(RoleType roleType) {
  engine::Debug::Log("IdleManager: no idle action for " + std::string(RoleTypeName(roleType)) + " yet");
}

}  // namespace game
