// A box of int cells: from `position` (inclusive) over `size` cells on each axis.
#pragma once

#include <vector>

#include "engine/math/Vector3Int.h"

namespace engine {

struct BoundsInt {
  Vector3Int position;
  Vector3Int size;

  constexpr Vector3Int min() const { return position; }
  // Exclusive.
  constexpr Vector3Int max() const { return position + size; }
  constexpr bool Contains(Vector3Int p) const {
    return p.x >= position.x && p.y >= position.y && p.z >= position.z && p.x < max().x &&
           p.y < max().y && p.z < max().z;
  }
  // Every cell, x fastest, then y, then z.
  std::vector<Vector3Int> allPositionsWithin() const {
    std::vector<Vector3Int> out;
    for (int z = position.z; z < max().z; ++z)
      for (int y = position.y; y < max().y; ++y)
        for (int x = position.x; x < max().x; ++x) out.push_back({x, y, z});
    return out;
  }
  friend constexpr bool operator==(const BoundsInt&, const BoundsInt&) = default;
};

}  // namespace engine
