// The update item made of a step function that returns true when done.
#include "core/app/ActionUpdate.h"

#include <utility>

namespace game {

ActionUpdate::ActionUpdate(Action action, FinishAction finishAction)
    : action(std::move(action)), finishAction(std::move(finishAction)) {}

void ActionUpdate::ToUpdate(float deltaTime) {
  // Latched: once done, the step is never called again. An empty step counts as done at once.
  if (isFinish) {
    return;
  }
  isFinish = action ? action(deltaTime) : true;
}

bool ActionUpdate::IsFinish() { return isFinish; }

void ActionUpdate::Finish() {
  if (finishAction) {
    finishAction();
  }
}

}  // namespace game
