// A marker component the scenes carry; it has no operations.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class AddOrderInLayer : public engine::Component {};

}  // namespace game
