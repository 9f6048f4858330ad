// Posting from the board and its rules to the frame loop's logic queue and to the render side,
// in posting order. The one way to post a board message.
#pragma once

#include <any>
#include <functional>

#include "board/messages/RenderMessageType.h"
#include "core/events/LogicMessageType.h"

namespace game {

struct RenderMessageEvent;

class BoardMessages {
 public:
  using RenderSink = std::function<void(RenderMessageEvent)>;

  // Handled by the next logic step; nowhere when there is no frame loop.
  static void Logic(LogicMessageType type, std::any payload);
  // Played by the next render step of the registered render side (the game scene's render
  // manager registers itself when it wakes); without one the post is dropped, logged once.
  static void Render(RenderMessageType type, std::any payload);

  // The render side's entry; an empty sink unregisters.
  static void SetRenderSink(RenderSink sink);
};

}  // namespace game
