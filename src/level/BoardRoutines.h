// The removal routines of the board's logic messages, run on the frame loop's object.
#pragma once

#include "engine/loop/Routine.h"

namespace game {

class UpdateManager;
struct RemoveElementListMessage;
struct RemoveElementListToBombMessage;

// Each waits in game-scene time through the frame loop, so it stops while the game is paused.
class BoardRoutines {
 public:
  // Removes a list's cells one after another: repeated cells once, pieces already removed or
  // about to become a bomb left out; target pieces counted as they go; the action 1 s after the
  // last cell.
  static engine::Routine DealElment(UpdateManager& loop, RemoveElementListMessage message);
  // A matched group: every piece but the bomb's flies into the bomb cell and goes, then the bomb
  // cell's piece turns into the bomb and the group's pieces count toward their colour's target.
  static engine::Routine DealElmentToCreateBomb(UpdateManager& loop,
                                                RemoveElementListToBombMessage message);
};

}  // namespace game
