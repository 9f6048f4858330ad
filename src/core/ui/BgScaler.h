// A marker component the scenes carry on their backgrounds; it does nothing.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class BgScaler : public engine::Component {
 protected:
  void Start() override {}
  void Update() override {}
};

}  // namespace game
