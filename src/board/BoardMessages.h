// Posting from the board and its rules to the frame loop's logic queue and to the render side,
// in posting order. The one way to post a board message.
#pragma once

#include <utility>

#include "board/messages/RenderMessageEvent.h"
#include "core/events/LogicMessageEvent.h"

namespace game {

class BoardMessages {
 public:
  // Handled by the next logic step; nowhere when there is no frame loop. A record given by value
  // is shared from here on.
  static void Logic(LogicMessageEvent message);
  template <class Payload>
  static void Logic(LogicMessageType type, Payload&& payload) {
    Logic(LogicMessageEvent(type, std::forward<Payload>(payload)));
  }
  // Played by the next render step of the game scene's render side (through the frame loop's
  // BoardSteps); without one the post is dropped, logged once.
  static void Render(RenderMessageType type, RenderPayload payload = {});
};

}  // namespace game
