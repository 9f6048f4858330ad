// An extra touch area of an item on another object: presses and releases go to the item.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/input/MouseHandler.h"

namespace game {

class ItemAnim;

class ItemChange : public engine::Component, public engine::MouseHandler {
 public:
  engine::Handle<ItemAnim> parentItem;

 protected:
  void OnMouseDown() override;
  void OnMouseUp() override;
};

}  // namespace game
