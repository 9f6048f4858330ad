// The step panel of the idle-action authoring tool. Its empty-step factory is also the idle
// script reader's, which runs whether or not the tool is shown.
#pragma once

#include "engine/objects/Component.h"
#include "roles/IDAction.h"

namespace game {

class IDStepManager : public engine::Component {
 public:
  // Time -1, every section present and not set, no scripts, no conversation entries.
  static IDAction CreateAction() { return IDAction{}; }
};

}  // namespace game
