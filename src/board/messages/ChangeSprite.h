// Render payload: show the picture of a code on an object's sprite renderer.
#pragma once

#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

struct ChangeSprite {
  ChangeSprite(engine::Handle<engine::GameObject> renderer, int sprite)
      : sprite(sprite), renderer(std::move(renderer)) {}

  int sprite = 0;  // the code whose picture to show
  engine::Handle<engine::GameObject> renderer;
};

}  // namespace game
