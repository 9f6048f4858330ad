// A marker component the scenes carry; it has no operations.
#pragma once

#include "engine/Component.h"

namespace game {

class AddOrderInLayer : public engine::Component {};

}  // namespace game
