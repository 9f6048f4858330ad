// The idle scheduler: when a free castle character has stood idle for its wait it asks here,
// and the scheduler draws one of the idle actions its owner may play now, plays the steps one
// after another through the step players and tells the character when it is over. Each
// character has its own routine and step state; a story stops them all first.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "core/config/GeneralConfig.h"
#include "engine/loop/Coroutine.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "roles/IDAction.h"
#include "roles/IDInfo.h"

namespace game {

class IdleManager : public engine::Component, public SingletonComponent<IdleManager> {
 public:
  template <class T>
  using PerRole = std::array<T, GeneralConfig::RoleNumber>;

  // The castle scene's scheduler; null elsewhere.
  static IdleManager* Instance() { return Current(); }

  // Draws one of the owner's eligible idle actions (never the last one drawn when there are
  // three or more) and plays it, replacing one still playing; nothing when none is eligible.
  void StartIdleAction(int roleType);
  // The authoring tool's preview: plays the given idle action for its owner, replacing the
  // owner's running one; the last drawn is not changed.
  void StartIdleActionWithIDInfo(const IDInfo& info);
  // The authoring tool's preview of one step: its parts start once, nobody waits for them.
  void StartIdleActionWithActionInfo(const IDAction& action, int roleType);
  // Starts the parts of one step, each counting one condition, under the owner's current step.
  void StartNewAction(const IDAction& action, int roleType);
  // A part of the owner's step `step` has ended; a report for another step is ignored.
  void FinishOneCondition(int roleType, int step);
  // The owner's step is finished when every condition is (also when there are none).
  void ChangeStepFinished(int roleType);
  // A story starts: every idle routine and wait stops, and the step players stop theirs.
  void StopAllIdle();

  // Whether a number is a character's; logs the caller's line when not.
  static bool IsRole(int roleType, std::string_view who);
  // Marks the first open condition finished; true when none is left open.
  static bool FinishFirstCondition(std::vector<bool>& conditions);
  static PerRole<bool> Filled(bool value) {
    PerRole<bool> values{};
    values.fill(value);
    return values;
  }

  // Where the idle action last drawn for each owner stands in the script (from 1; 0: none).
  PerRole<int> roleLastIdleActionArray{};
  PerRole<engine::Coroutine> roleIdleActionIEnumeratorArray{};
  PerRole<bool> isIdleStepFinishArray = Filled(true);
  // The owner's current step, from 1 within its idle action.
  PerRole<int32_t> idleCurrStepArray{};
  PerRole<std::vector<bool>> idleStepFinishConditionArrayList{};

 protected:
  void Awake() override { ClaimInstance(); }
  void Update() override;

 private:
  void Play(const IDInfo& info, int position);
  engine::Routine StartRoleIdleAction(IDInfo info, int roleType, int position);
  engine::Routine WaitIdleFinish(float delayTime, int roleType, int step);
  void DealAudioAction(const IDAudioConfig& audio, int roleType, int step);
};

}  // namespace game
