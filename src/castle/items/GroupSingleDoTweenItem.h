// A group piece whose build effect reveals the parts of the chosen look one by one: each
// part's animator starts, or each part fades in while it drops into place.
#pragma once

#include "castle/items/GroupSingleItem.h"

namespace game {

class GroupSingleDoTweenItem : public GroupSingleItem {
 public:
  float perWaitTime = 0;
  bool isPlayAnim = false;

  engine::Routine StartPlayEffect() override;

  // The pause between two parts: a pause of 0 means one second.
  float PartWait() const { return perWaitTime == 0 ? 1.0f : perWaitTime; }
};

}  // namespace game
