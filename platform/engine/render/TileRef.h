// A tile of a tile map: its asset name and the sprite it draws.
#pragma once

#include <optional>
#include <string>

#include "engine/render/SpriteRef.h"

namespace engine {

struct TileRef {
  std::string name;
  std::optional<SpriteRef> sprite;

  bool operator==(const TileRef&) const = default;
};

}  // namespace engine
