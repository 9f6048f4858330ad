// One interface element under a screen point, with what orders it among the others.
#pragma once

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;
class GraphicRaycaster;

struct RaycastResult {
  Handle<GameObject> gameObject;
  Handle<Graphic> graphic;
  Handle<GraphicRaycaster> module;
  Vector2 screenPosition;
  // Drawing order: overlay canvases over the others, then sorting layer, sorting order, the
  // canvas's place in the hierarchy and the element's place in its canvas (later on top).
  int renderClass = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  int canvasIndex = 0;
  int depth = 0;

  bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace engine
