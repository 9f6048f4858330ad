// A group piece whose build effect plays a copy of its effect on each sprite of the chosen
// look in turn, leaving the copies in place of the sprites.
#pragma once

#include <vector>

#include "castle/items/GroupSingleItem.h"

namespace game {

class GroupSIngleAnim : public GroupSingleItem {
 public:
  std::vector<engine::Handle<engine::GameObject>> effectArray;
  float perWaitTime = 0;

  engine::Routine StartPlayEffect() override;
};

}  // namespace game
