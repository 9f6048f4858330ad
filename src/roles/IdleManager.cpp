// Drawing the idle actions, playing their steps and counting their parts' reports.
#include "roles/IdleManager.h"

#include <algorithm>
#include <string>

#include "castle/interface/CastleSceneManager.h"
#include "core/config/EffectConfigData.h"
#include "core/config/MusicConfigData.h"
#include "core/log/DebugUtils.h"
#include "engine/input/Input.h"
#include "engine/loop/Waits.h"
#include "engine/math/Random.h"
#include "engine/system/Debug.h"
#include "roles/IdleConfigManager.h"
#include "roles/IdleDialogManager.h"
#include "roles/IdleMusicManager.h"
#include "roles/IdleRoleAniManager.h"
#include "roles/RoleManager.h"

namespace game {
namespace {

// Draws an idle action for a character, plays its steps in order and holds each step until its
// parts have reported. StartIdleAction and the preview call lead through Play to the routine
// StartRoleIdleAction, which starts a step and then waits for its finish flag. StartNewAction
// opens one condition for each part to wait for; the parts answer through FinishOneCondition,
// which raises the flag when none is left open. This state is kept by role, so characters idle
// independently, and a role number must pass IsRole before it indexes the arrays.
std::string OwnerName(int roleType) { return std::string(RoleTypeName(static_cast<RoleType>(roleType))); }

std::string ActionName(int position) {
  return position > 0 ? "idle action " + std::to_string(position) : "a previewed idle action";
}

}  // namespace

bool IdleManager::IsRole(int roleType, std::string_view who) {
  if (roleType >= 0 && roleType < GeneralConfig::RoleNumber) return true;
  DebugUtils::LogError(DebugType::Plot, std::string(who) + ": no role " + std::to_string(roleType));
  return false;
}

bool IdleManager::FinishFirstCondition(std::vector<bool>& conditions) {
  // Conditions are interchangeable: what counts is how many reports came, not which part sent
  // them. With two open, the first report returns false and the second true. An empty list counts
  // as finished.
  const auto open = std::find(conditions.begin(), conditions.end(), false);
  if (open != conditions.end()) *open = true;
  return std::find(conditions.begin(), conditions.end(), false) == conditions.end();
}

void IdleManager::StartIdleAction(int roleType) {
  if (!IsRole(roleType, "IdleManager")) return;
  const IdleConfigManager* config = IdleConfigManager::Instance();
  if (config == nullptr) return;
  std::vector<const IDInfo*> candidates = config->GetUnlockIdleAction(roleType);
  // With three or more the one drawn last time sits out, so no routine repeats at once.
  if (candidates.size() >= 3) {
    // Positions are unique, so at most one candidate goes and at least two remain. If the last
    // action is no longer unlocked, nothing is removed.
    std::erase_if(candidates, [&](const IDInfo* info) {
      return config->PositionOf(*info) == roleLastIdleActionArray[roleType];
    });
  }
  if (candidates.empty()) return;
  const IDInfo& drawn = *candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
  roleLastIdleActionArray[roleType] = config->PositionOf(drawn);
  Play(drawn, roleLastIdleActionArray[roleType]);
}

void IdleManager::StartIdleActionWithIDInfo(const IDInfo& info) {
  if (!IsRole(static_cast<int>(info.roleType), "IdleManager")) return;
  // Position 0 marks a preview in the log and leaves roleLastIdleActionArray alone, so a preview
  // does not affect the next draw.
  Play(info, 0);
}

void IdleManager::Play(const IDInfo& info, int position) {
  const int roleType = static_cast<int>(info.roleType);
  // The earlier routine has to stop first, or two would drive the same role's step number and
  // finish flag.
  StopCoroutine(roleIdleActionIEnumeratorArray[roleType]);
  roleIdleActionIEnumeratorArray[roleType] = StartCoroutine(StartRoleIdleAction(info, roleType, position));
}

// The action is taken by value because the routine lives on after the call that started it; a
// reload of the script in between cannot pull the steps away.
engine::Routine IdleManager::StartRoleIdleAction(IDInfo info, int roleType, int position) {
  engine::Debug::Log("IdleManager: " + OwnerName(roleType) + " starts " + ActionName(position));
  for (std::size_t i = 0; i < info.actions.size(); ++i) {
    // Set before StartNewAction, which reads it and gives it to the parts to send back. Steps
    // count from 1, so index 0 is step 1.
    idleCurrStepArray[roleType] = static_cast<int32_t>(i) + 1;
    StartNewAction(info.actions[i], roleType);
    co_await engine::WaitUntil{[this, roleType] { return isIdleStepFinishArray[roleType]; }};
  }
  engine::Debug::Log("IdleManager: " + OwnerName(roleType) + " ends " + ActionName(position));
  // Reached only after the last step, or at once for an action without steps. A routine stopped
  // midway does not tell the role that it has finished.
  if (RoleManager* roles = RoleManager::Instance()) {
    if (Role* role = roles->GetRole(static_cast<RoleType>(roleType))) role->FinishIdleAction();
  }
}

void IdleManager::StartIdleActionWithActionInfo(const IDAction& action, int roleType) {
  if (!IsRole(roleType, "IdleManager")) return;
  StartNewAction(action, roleType);
}

void IdleManager::StartNewAction(const IDAction& action, int roleType) {
  if (!IsRole(roleType, "IdleManager")) return;
  // The stored number is used as it stands: the step routine has just set it, while a single step
  // started through StartIdleActionWithActionInfo runs under whatever number the role had last.
  const int32_t step = idleCurrStepArray[roleType];
  std::vector<bool>& conditions = idleStepFinishConditionArrayList[roleType];
  conditions.clear();
  isIdleStepFinishArray[roleType] = false;
  // Every part reports a frame or more after it starts, so none ends the step before the later
  // parts have counted their conditions.
  if (action.audioConfig.isSet) DealAudioAction(action.audioConfig, roleType, step);
  if (action.roleConfig.isSet) {
    conditions.push_back(false);
    if (IdleRoleAniManager* roles = IdleRoleAniManager::Instance()) {
      roles->StartRoleAction(action.roleConfig, step, roleType);
    }
  }
  if (action.convConfig.isSet) {
    conditions.push_back(false);
    if (IdleDialogManager* dialog = IdleDialogManager::Instance()) {
      dialog->StartConversationAction(action.convConfig, step, roleType);
    }
  }
  if (action.delayConfig.isSet) {
    conditions.push_back(false);
    StartCoroutine(WaitIdleFinish(action.delayConfig.delayTime, roleType, step));
  }
  // The build and other sections play no part in idle play.
  if (conditions.empty()) ChangeStepFinished(roleType);
}

void IdleManager::DealAudioAction(const IDAudioConfig& audio, int roleType, int step) {
  IdleMusicManager* music = IdleMusicManager::Instance();
  // One part only, music first. Music, a repeating effect and a stopping one never end by
  // themselves: they play on and the step does not wait for them.
  if (audio.isMusicSet) {
    MusicConfigData data;
    // Assigns only the SoundPlayback base of the record, which is why the name is filled in
    // separately.
    static_cast<SoundPlayback&>(data) =
        SoundPlayback::FromScript(audio.isMusicLoop, audio.isMusicStop, audio.musicMinTime, audio.musicMaxTime);
    data.MusicName = audio.musicName;
    if (music != nullptr) music->StartMusic(data, step, roleType);
  } else if (audio.isEffectSet) {
    EffectConfigData data;
    static_cast<SoundPlayback&>(data) =
        SoundPlayback::FromScript(audio.isEffectLoop, audio.isEffectStop, audio.effectMinTime, audio.effectMaxTime);
    data.EffectName = audio.effectName;
    if (music == nullptr) return;
    // A condition is opened only for an effect that reports its end, since one for a repeating
    // effect would never be closed. It is opened before the effect starts, and not at all without
    // a music manager.
    if (IdleMusicManager::ReportsItsEnd(data)) idleStepFinishConditionArrayList[roleType].push_back(false);
    music->StartEffect(data, step, roleType);
  }
}

engine::Routine IdleManager::WaitIdleFinish(float delayTime, int roleType, int step) {
  co_await engine::WaitForSeconds{delayTime};
  FinishOneCondition(roleType, step);
}

void IdleManager::FinishOneCondition(int roleType, int step) {
  if (!IsRole(roleType, "IdleManager")) return;
  // Drops late reports: one sent for step 2 while the role is at step 3 must not close a condition
  // of step 3, and a finished step takes no more.
  if (step != idleCurrStepArray[roleType] || isIdleStepFinishArray[roleType]) return;
  isIdleStepFinishArray[roleType] = FinishFirstCondition(idleStepFinishConditionArrayList[roleType]);
}

void IdleManager::ChangeStepFinished(int roleType) {
  if (!IsRole(roleType, "IdleManager")) return;
  const std::vector<bool>& conditions = idleStepFinishConditionArrayList[roleType];
  // Closes no condition, unlike FinishOneCondition; it only works the flag out again from the
  // list.
  isIdleStepFinishArray[roleType] = std::find(conditions.begin(), conditions.end(), false) == conditions.end();
}

void IdleManager::StopAllIdle() {
  // The step routines stop first, so none can start another step while the parts are being shut
  // down.
  StopAllCoroutines();
  if (IdleRoleAniManager* roles = IdleRoleAniManager::Instance()) roles->StopIdle();
  if (IdleDialogManager* dialog = IdleDialogManager::Instance()) dialog->StopIdle();
  if (IdleMusicManager* music = IdleMusicManager::Instance()) music->StopIdle();
}

void IdleManager::Update() {
#ifdef GM_DEV_BUILD
  // With the castle's other development keys: Z plays an idle action of the heroine.
  const CastleSceneManager* scene = CastleSceneManager::Instance();
  if (scene != nullptr && scene->IsInDevelopment && engine::Input::GetKeyDown(engine::KeyCode::Z)) {
    StartIdleAction(static_cast<int>(RoleType::Brena));
  }
#endif
}

}  // namespace game
