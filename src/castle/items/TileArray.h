// One tile set of a tile item: index 0 the plain tile, index k + 1 the tile of look k.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/TileRef.h"

namespace game {

struct TileArray {
  std::vector<std::optional<engine::TileRef>> tiles;
};

}  // namespace game
