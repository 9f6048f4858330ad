// The update item made of a step function that returns true when done, and an optional end action.
#pragma once

#include <functional>

#include "core/app/IUpdate.h"

namespace game {

class ActionUpdate : public IUpdate {
 public:
  using Action = std::function<bool(float deltaTime)>;
  using FinishAction = std::function<void()>;

  explicit ActionUpdate(Action action, FinishAction finishAction = nullptr);

  void ToUpdate(float deltaTime) override;
  bool IsFinish() override;
  void Finish() override;

  bool isFinish = false;
  Action action;
  FinishAction finishAction;
};

}  // namespace game
