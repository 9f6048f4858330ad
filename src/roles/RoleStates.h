// How a castle character moves and who controls it.
#pragma once

#include <cstdint>

namespace game {

enum class MoveType : int32_t { Move = 0, Flash = 1, none = 2 };
enum class WalkType : int32_t { Run = 0, Walk = 1, none = 2 };
enum class RoleStatus : int32_t { none = 0, Idle = 1, PlotControl = 2, MouseControl = 3 };
enum class ArriveStatus : int32_t { none = 0, arrived = 1, arriving = 2, overtime = 3 };

}  // namespace game
