// Render payload: the glove booster carrying one piece onto another.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"

namespace game {

class Element;

struct GloveMove {
  GloveMove(engine::Handle<Element> element1, engine::Handle<Element> element2)
      : element1(std::move(element1)), element2(std::move(element2)) {}

  engine::Handle<Element> element1;
  engine::Handle<Element> element2;
};

}  // namespace game
