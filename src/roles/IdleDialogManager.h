// The conversation part of an idle step. The speech bubbles are not shown yet: the part takes
// the entries and reports one frame after it starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "roles/IDConversationConfig.h"
#include "roles/IdleManager.h"

namespace game {

class IdleDialogManager : public engine::Component, public SingletonComponent<IdleDialogManager> {
 public:
  // The castle scene's manager; null elsewhere.
  static IdleDialogManager* Instance() { return Current(); }

  void StartConversationAction(const IDConversationConfig& config, int step, int owner);
  // Stops the pending reports.
  void StopIdle() { StopAllCoroutines(); }

  IdleManager::PerRole<int32_t> idleCurrStepArray{};
  // The owner's conversation entries, a copy of the section's.
  IdleManager::PerRole<std::vector<std::string>> idleStepFinishConditionArrayList{};

 protected:
  void Awake() override { ClaimInstance(); }

 private:
  engine::Routine ReportNextFrame(int owner, int step);

};

}  // namespace game
