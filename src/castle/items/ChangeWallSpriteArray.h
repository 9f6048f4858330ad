// A wallpaper item's second look list for one of its strips: a sprite per look.
#pragma once

#include "castle/items/ItemLooks.h"

namespace game {

struct ChangeWallSpriteArray {
  LookList changeSprite;
};

}  // namespace game
