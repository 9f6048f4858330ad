// The level flow's parts of the frame loop: the board's render side (what the board posts, and
// its step) and the handling of the board's logic messages. The level flow registers them at
// start-up (BoardLogicSteps); without them the frame loop drops the messages and plays nothing.
#pragma once

#include "core/events/LogicMessageEvent.h"
#include "core/hooks/RegisteredHook.h"

namespace game {

class UpdateManager;
struct RenderMessageEvent;

class BoardSteps : public RegisteredHook<BoardSteps> {
 public:
  static constexpr const char* kHookName = "BoardSteps";

  virtual ~BoardSteps() = default;

  // A render message the board posts, played by the next render step; dropped (logged once)
  // while the game scene's render side is not there.
  virtual void PostRender(RenderMessageEvent message) = 0;
  // Plays what the board posted for the render side since the last step.
  virtual void RenderUpdate() = 0;
  // Drops what the render side has pending and playing.
  virtual void ClearRenderData() = 0;
  // Handles one logic message on the frame loop `loop` (whose routines it may start). False when
  // the message must wait for a later frame; a message it cannot handle throws.
  virtual bool HandleLogicMessage(UpdateManager& loop, const LogicMessageEvent& message) = 0;
};

}  // namespace game
