// Keeps its own object across scene loads from its first frame on.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class DontDestroy : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace game
