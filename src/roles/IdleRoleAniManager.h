// The role part of an idle step: hands each character of the step's role section its script
// and reports to the scheduler once every character present has played its script to the end.
#pragma once

#include <cstdint>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "engine/loop/Coroutine.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "roles/IDRoleConfig.h"
#include "roles/IdleManager.h"

namespace game {

class IdleRoleAniManager : public engine::Component, public SingletonComponent<IdleRoleAniManager> {
 public:
  // The castle scene's manager; null elsewhere.
  static IdleRoleAniManager* Instance() { return Current(); }

  // Characters of the section that are not in the castle are left out; the part reports one
  // frame later at the earliest, also when none of them is there.
  void StartRoleAction(const IDRoleConfig& config, int step, int owner);
  // A character played to its end the script the owner's part `step` gave it.
  void FinishOneCondition(int owner, int step);
  // Stops the waits and every running routine of every character.
  void StopIdle();

  IdleManager::PerRole<int32_t> idleCurrStepArray{};
  IdleManager::PerRole<bool> isIdleStepFinishArray = IdleManager::Filled(true);
  IdleManager::PerRole<engine::Coroutine> roleIdleActionIEnumeratorArray{};
  // One flag per character playing in the owner's part.
  IdleManager::PerRole<std::vector<bool>> idleStepFinishConditionArrayList{};

 protected:
  void Awake() override { ClaimInstance(); }

 private:
  engine::Routine WaitRolesFinish(int owner, int step);

};

}  // namespace game
