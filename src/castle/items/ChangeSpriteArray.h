// One look list of a tile or wallpaper item's scene data: a sprite per look.
#pragma once

#include "castle/items/ItemLooks.h"

namespace game {

struct ChangeSpriteArray {
  LookList changeSprite;
};

}  // namespace game
