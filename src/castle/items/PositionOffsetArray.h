// One stage's offsets of a staged item: one per part of that stage's look.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace game {

struct PositionOffsetArray {
  std::vector<engine::Vector3> offset;
};

}  // namespace game
