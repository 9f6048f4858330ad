// Tween shortcuts for board objects: each tween is registered with the frame loop at once, so it
// pauses, resumes and is cleared with the game.
#pragma once

#include "engine/Transform.h"
#include "tween/TransformTweens.h"
#include "tween/Tweener.h"

namespace game {

class ExtendMethod {
 public:
  // Local position to (x, y, z) over duration seconds (a speed once made speed-based).
  static tween::TweenerPtr DOGameTweenLocalMove(engine::Transform& transform, float x, float y,
                                                float z, float duration,
                                                tween::Snapping snapping = tween::Snapping::Off);
};

}  // namespace game
