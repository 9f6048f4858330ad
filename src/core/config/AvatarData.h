// One profile avatar: its id and picture.
#pragma once

#include <optional>
#include <string>

#include "engine/render/SpriteRef.h"

namespace game {

struct AvatarData {
  std::string id;
  std::optional<engine::SpriteRef> sprite;
};

}  // namespace game
