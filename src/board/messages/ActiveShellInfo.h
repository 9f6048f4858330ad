// Render payload: a shell switched between its covered and its live look.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"

namespace game {

class Element;

struct ActiveShellInfo {
  ActiveShellInfo(engine::Handle<Element> element, bool isActive)
      : element(std::move(element)), isActive(isActive) {}

  engine::Handle<Element> element;
  bool isActive = false;
};

}  // namespace game
