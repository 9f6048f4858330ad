// One board (map) of the running level: so far the grid geometry that board points are made from.
#pragma once

#include "engine/Component.h"

namespace game {

class Board : public engine::Component {
 public:
  static constexpr float CellSize = 0.78f;

  // Local position of the centre of cell (0, 0) in the board's container.
  float offsetx = 0.0f;
  float offsety = 0.0f;
};

}  // namespace game
