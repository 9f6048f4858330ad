// One profile frame: its id and picture.
#pragma once

#include <optional>
#include <string>

#include "engine/render/SpriteRef.h"

namespace game {

struct FrameBorderData {
  std::string id;
  std::optional<engine::SpriteRef> sprite;
};

}  // namespace game
