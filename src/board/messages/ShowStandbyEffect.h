// Render payload: show the stand-by look of a piece's kind on its picture.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"

namespace game {

class Element;

struct ShowStandbyEffect {
  ShowStandbyEffect(engine::Handle<Element> elem, int type, engine::Handle<engine::Transform> parent,
                    bool isShowAnim)
      : elem(std::move(elem)), type(type), parent(std::move(parent)), isShowAnim(isShowAnim) {}

  engine::Handle<Element> elem;
  int type = 0;
  engine::Handle<engine::Transform> parent;  // the piece's picture
  bool isShowAnim = true;
};

}  // namespace game
