// The empty component that hosts delayed tasks whose owner cannot run them.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class TimerRunner : public engine::Component {};

}  // namespace game
