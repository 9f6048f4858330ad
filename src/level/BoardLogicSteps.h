// The level flow's handling of the board's logic messages on the frame loop (the swap, the
// glove, removals, bombs and coins as routines of the loop's object, the butterfly, the pans over
// areas, the double tap on a bomb) and the board's render step.
#pragma once

#include "core/hooks/BoardSteps.h"

namespace game {

class Board;
struct SwitchMessage;

class BoardLogicSteps : public BoardSteps {
 public:
  // Makes these the frame loop's board steps; called when the level flow's objects wake (and by
  // tools and tests that drive a board without them). Calling again changes nothing.
  static void Register();

  // To the game scene's render manager, whichever is alive.
  void PostRender(RenderMessageEvent message) override;
  void RenderUpdate() override;
  void ClearRenderData() override;
  // False when the message must wait for a later frame: its board's area change is under way.
  bool HandleLogicMessage(UpdateManager& loop, const LogicMessageEvent& message) override;

 private:
  static void HandleSwitchElement(UpdateManager& loop, const SwitchMessage& message);
  // The glove booster carries the piece over before the swap.
  static void HandleGloveSwap(UpdateManager& loop, const SwitchMessage& message);
  static void HandleShowAllArea(Board& board);
  static void HandleShowAllMap();

  // The drop while no render manager is there is logged once; a render manager waking resets it.
  bool dropLogged_ = false;
};

}  // namespace game
