// Tween shortcuts for board objects: each tween is registered with the frame loop at once, so it
// pauses, resumes and is cleared with the game. Easing, delays, loops and callbacks are the
// caller's, on the returned tween.
#pragma once

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"
#include "tween/Path.h"
#include "tween/TransformTweens.h"
#include "tween/Tweener.h"

namespace game {

class ExtendMethod {
 public:
  // World position to (x, y, z) over duration seconds (a speed once made speed-based).
  static tween::TweenerPtr DOGameTweenMove(engine::Transform& transform, float x, float y, float z,
                                           float duration,
                                           tween::Snapping snapping = tween::Snapping::Off);
  // Local position to (x, y, z).
  static tween::TweenerPtr DOGameTweenLocalMove(engine::Transform& transform, float x, float y,
                                                float z, float duration,
                                                tween::Snapping snapping = tween::Snapping::Off);
  // Local scale to (x, y, z).
  static tween::TweenerPtr DOGameTweenScale(engine::Transform& transform, float x, float y, float z,
                                            float duration);
  // Alpha of the renderer's colour.
  static tween::TweenerPtr DOGameTweenFade(engine::SpriteRenderer& renderer, float alpha,
                                           float duration);
  // Offset of the material's main texture.
  static tween::TweenerPtr DOGameTweenOffset(engine::Material& material, float x, float y,
                                             float duration);
  // Along a path from the current position through the points, in world space despite the
  // name, 10 samples per segment.
  static tween::TweenerPtr DOGameLocalPath(engine::Transform& transform,
                                           std::vector<engine::Vector3> points, float duration,
                                           tween::PathType pathType);
  // Punches of the local scale and the local rotation (degrees), elasticity 1.
  static tween::TweenerPtr DOGameLocalPunchScale(engine::Transform& transform, float x, float y,
                                                 float z, float duration, int vibrato);
  static tween::TweenerPtr DOGameLocalPunchRotation(engine::Transform& transform, float x, float y,
                                                    float z, float duration, int vibrato);
};

}  // namespace game
