// One kind of bomb placed at the start of a level by the combo activity, with its count.
#pragma once

#include <cstdint>

#include "core/types/ElementType.h"

namespace game {

struct Combo {
  ElementType type = ElementType::None;
  int32_t num = 0;

  bool operator==(const Combo&) const = default;
};

}  // namespace game
