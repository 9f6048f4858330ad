// The switching scene's loader: loads the scene GlobalVariables::targetScene names with its
// activation held, lets it in after 2 s and opens the curtain over it.
#pragma once

#include <memory>

#include "engine/loop/AsyncOperation.h"
#include "engine/objects/Component.h"
#include "engine/loop/Routine.h"

namespace game {

class SceneTrans : public engine::Component {
 public:
  static constexpr float kHoldSeconds = 2.0f;

  std::shared_ptr<engine::AsyncOperation> asyncMainScene;

 protected:
  void Start() override;

 private:
  engine::Routine LoadTarget();
};

}  // namespace game
