// The component that steps every tween once per frame on the engine's clock, kept on a hidden
// object that outlives scene changes.
#pragma once

#include "engine/objects/Component.h"

namespace tween {

class TweenRunner final : public engine::Component {
 public:
  TweenRunner() = default;

  // Creates the runner's object when there is none (at first use, and again after the engine
  // was reset).
  static void Ensure();

 protected:
  void Update() override;
};

}  // namespace tween
