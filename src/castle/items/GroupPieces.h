// What the group item kinds do with their pieces: pass a show on to every piece present, and
// play the build effect piece by piece at a fixed rhythm.
#pragma once

#include <vector>

#include "castle/items/GroupSingleItem.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"

namespace game {

using GroupItems = std::vector<engine::Handle<GroupSingleItem>>;

class GroupPieces {
 public:
  static void EnterAll(const GroupItems& pieces, int index, bool isSelect);
  static void ShowAll(const GroupItems& pieces, int index, bool isSelect);
  static void HideAll(const GroupItems& pieces);
  // One frame, then each piece present starts its effect and `perWait` passes; the end is
  // reported once at least `total` has passed, counting every entry, empty ones too.
  static engine::Routine Rhythm(const GroupItems* pieces, float perWait, float total);
};

}  // namespace game
