// The conversation part of the idle steps.
#include "roles/IdleDialogManager.h"

#include "engine/loop/Waits.h"

namespace game {

void IdleDialogManager::StartConversationAction(const IDConversationConfig& config, int step, int owner) {
  if (!IdleManager::IsRole(owner, "IdleDialogManager")) return;
  idleCurrStepArray[owner] = step;
  idleStepFinishConditionArrayList[owner] = config.convList;
  // Also with no entries: the scheduler counts the part, so it must report.
  StartCoroutine(ReportNextFrame(owner, step));
}

engine::Routine IdleDialogManager::ReportNextFrame(int owner, int step) {
  co_await engine::NextFrame{};
  if (IdleManager* idle = IdleManager::Instance()) idle->FinishOneCondition(owner, step);
}

}  // namespace game
