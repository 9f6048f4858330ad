// Handing idle scripts to the characters and counting their ends.
#include "roles/IdleRoleAniManager.h"

#include <algorithm>

#include "engine/loop/Waits.h"
#include "roles/RoleManager.h"

namespace game {

// Runs the characters' share of an idle step and reports it as one condition. StartRoleAction
// opens a flag for each character it finds, and FinishOneCondition closes them one by one. A
// waiting coroutine per owner watches the result and tells the scheduler.
void IdleRoleAniManager::StartRoleAction(const IDRoleConfig& config, int step, int owner) {
  if (!IdleManager::IsRole(owner, "IdleRoleAniManager")) return;
  idleCurrStepArray[owner] = step;
  isIdleStepFinishArray[owner] = false;
  std::vector<bool>& flags = idleStepFinishConditionArrayList[owner];
  flags.clear();
  std::vector<std::pair<Role*, const IDRoleAnim*>> players;
  if (RoleManager* roles = RoleManager::Instance()) {
    for (const auto& [type, script] : config.roles) {
      if (Role* role = roles->GetRole(type)) players.emplace_back(role, &script);
    }
  }
  // Every flag is counted before the first script starts: an empty script reports at once.
  flags.assign(players.size(), false);
  for (const auto& [role, script] : players) role->IdleRun(script->anim, step, static_cast<RoleType>(owner));
  // Worked out afresh because flags may close during the loop above; with no players the search
  // ends at once and the part counts as finished.
  isIdleStepFinishArray[owner] = std::find(flags.begin(), flags.end(), false) == flags.end();
  // A wait left over from the owner's previous part would see this part's flag and report its old
  // step.
  StopCoroutine(roleIdleActionIEnumeratorArray[owner]);
  roleIdleActionIEnumeratorArray[owner] = StartCoroutine(WaitRolesFinish(owner, step));
}

engine::Routine IdleRoleAniManager::WaitRolesFinish(int owner, int step) {
  do {
    co_await engine::NextFrame{};
  } while (!isIdleStepFinishArray[owner]);
  if (IdleManager* idle = IdleManager::Instance()) idle->FinishOneCondition(owner, step);
}

void IdleRoleAniManager::FinishOneCondition(int owner, int step) {
  if (!IdleManager::IsRole(owner, "IdleRoleAniManager")) return;
  // A late end from step 2 must not close a flag of step 3.
  if (step != idleCurrStepArray[owner]) return;
  isIdleStepFinishArray[owner] = IdleManager::FinishFirstCondition(idleStepFinishConditionArrayList[owner]);
}

void IdleRoleAniManager::StopIdle() {
  StopAllCoroutines();
  if (RoleManager* roles = RoleManager::Instance()) roles->StopIdle();
}

}  // namespace game
