// Render payload: switch a sprite renderer on or off.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

struct ShowOrHideSprite {
  ShowOrHideSprite(engine::Handle<engine::SpriteRenderer> renderer, bool flag)
      : flag(flag), renderer(std::move(renderer)) {}

  bool flag = true;  // enabled
  engine::Handle<engine::SpriteRenderer> renderer;
};

}  // namespace game
