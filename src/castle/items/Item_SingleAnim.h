// A plain marker component on castle objects; it does nothing.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class Item_SingleAnim : public engine::Component {};

}  // namespace game
