// How the front end draws the board's sprites while they have no image: the seven piece
// colours, the bombs and rockets, the obstacles by keyword, so a level can be played by them.
#pragma once

#include "sdl/PlaceholderRules.h"

namespace game {

class PlaceholderLooks {
 public:
  // Tried in order: pieces by exact name, then bombs, then obstacles.
  static sdl::PlaceholderRules Rules();
};

}  // namespace game
