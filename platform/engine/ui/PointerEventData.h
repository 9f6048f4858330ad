// One pointer (the mouse, or a finger by its id) as the event system follows it: where it is,
// where it went down, what it is over, pressing and dragging.
#pragma once

#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

struct PointerEventData {
  static constexpr int kMouse = -1;

  int pointerId = kMouse;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  bool pressed = false;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The innermost object the pointer is over, and every object it has entered.
  Handle<GameObject> pointerEnter;
  std::vector<Handle<GameObject>> hovered;
  // The object that took the press (it gets the up and, when still eligible, the click).
  Handle<GameObject> pointerPress;
  Handle<GameObject> rawPointerPress;
  Handle<GameObject> pointerDrag;
  bool eligibleForClick = false;
  bool dragging = false;
};

}  // namespace engine
