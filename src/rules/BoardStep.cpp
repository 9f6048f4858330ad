// A timed step of the board.
#include "rules/BoardStep.h"

#include <memory>
#include <utility>

#include "core/app/ActionUpdate.h"
#include "core/app/UpdateManager.h"

namespace game {

// Queues an ActionUpdate whose closure keeps its own clock from frame to frame. It returns false
// while waiting and true once the action has run, which ends the step.
void BoardStep::After(float seconds, std::function<void()> action) {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  float clock = 0.0f;
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
      [clock, seconds, action = std::move(action)](float deltaTime) mutable {
        if (clock > seconds) {
          action();
          return true;
        }
        clock += deltaTime;
        return false;
      }));
}

}  // namespace game
