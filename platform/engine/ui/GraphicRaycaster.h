// Hit tests against the graphics of one canvas (not those of canvases below it, which need a
// raycaster of their own). Canvases drawn in world space are not hit-tested here.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public Component {
 public:
  // Appends the graphics of this canvas under the screen point, in no particular order; the
  // event system sorts the results of every raycaster.
  void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
  Canvas* canvas() const;

  // Best first: the order in which hits reach the pointer.
  static bool DrawsAbove(const RaycastResult& a, const RaycastResult& b);
};

}  // namespace engine
