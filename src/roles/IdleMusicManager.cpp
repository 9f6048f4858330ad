// The music and sound-effect parts of the idle routines.
#include "roles/IdleMusicManager.h"

#include <string>

#include "core/assets/AudioManager.h"
#include "core/log/DebugUtils.h"

namespace game {

void IdleMusicManager::Awake() {
  ClaimInstance();
  IdleEffectListener::SetProvider([]() -> IdleEffectListener* { return IdleMusicManager::Instance(); });
}

bool IdleMusicManager::IsRole(int roleType) {
  if (roleType >= 0 && roleType < GeneralConfig::RoleNumber) return true;
  DebugUtils::LogError(DebugType::Plot, "IdleMusicManager: no role " + std::to_string(roleType));
  return false;
}

void IdleMusicManager::DealMusic(int roleType) {
  if (!IsRole(roleType)) return;
  isIdleMusicStepFinishArray[roleType] = false;
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->IdlePlayMusic(currIdleMusicDataArray[roleType], roleType);
  }
}

void IdleMusicManager::DealEffect(int roleType) {
  if (!IsRole(roleType)) return;
  isIdleEffectStepFinishArray[roleType] = false;
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->IdlePlayEffect(currIdleEffectDataArray[roleType], roleType);
  }
}

void IdleMusicManager::FinishEffectStep(int roleType) {
  if (!IsRole(roleType) || isIdleEffectStepFinishArray[roleType]) return;
  // The idle scheduler is told once it counts the conditions of its steps.
  isIdleEffectStepFinishArray[roleType] = true;
}

}  // namespace game
