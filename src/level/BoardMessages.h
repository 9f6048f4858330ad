// Posting from the board rules to the level flow's two queues, in posting order.
#pragma once

#include <any>

#include "level/LogicMessageType.h"
#include "level/RenderMessageType.h"

namespace game {

// Outside the game scene (no frame loop, no render side) a post goes nowhere.
class BoardMessages {
 public:
  // Handled by the next logic step.
  static void Logic(LogicMessageType type, std::any payload);
  // Played by the next render step.
  static void Render(RenderMessageType type, std::any payload);
};

}  // namespace game
