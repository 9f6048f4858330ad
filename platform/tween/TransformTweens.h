// Tween shortcuts for transforms: moves, scales, rotations, paths, jumps, punches and shakes.
// Each tween is keyed by the transform (TweenManager::KillTarget(&transform)) and stops, without
// touching it, once the transform is destroyed.
#pragma once

#include <vector>

#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"
#include "tween/Path.h"
#include "tween/Sequence.h"
#include "tween/TweenManager.h"
#include "tween/Tweener.h"

namespace tween {

// Rounds positions to whole units on the way.
enum class Snapping { Off, On };

TweenerPtr DOMove(engine::Transform& transform, engine::Vector3 end, float duration,
                  Snapping snapping = Snapping::Off);
TweenerPtr DOMoveX(engine::Transform& transform, float end, float duration,
                   Snapping snapping = Snapping::Off);
TweenerPtr DOMoveY(engine::Transform& transform, float end, float duration,
                   Snapping snapping = Snapping::Off);
TweenerPtr DOMoveZ(engine::Transform& transform, float end, float duration,
                   Snapping snapping = Snapping::Off);
TweenerPtr DOLocalMove(engine::Transform& transform, engine::Vector3 end, float duration,
                       Snapping snapping = Snapping::Off);
TweenerPtr DOLocalMoveX(engine::Transform& transform, float end, float duration,
                        Snapping snapping = Snapping::Off);
TweenerPtr DOLocalMoveY(engine::Transform& transform, float end, float duration,
                        Snapping snapping = Snapping::Off);
TweenerPtr DOLocalMoveZ(engine::Transform& transform, float end, float duration,
                        Snapping snapping = Snapping::Off);

// Local scale.
TweenerPtr DOScale(engine::Transform& transform, engine::Vector3 end, float duration);
TweenerPtr DOScale(engine::Transform& transform, float end, float duration);
TweenerPtr DOScaleX(engine::Transform& transform, float end, float duration);
TweenerPtr DOScaleY(engine::Transform& transform, float end, float duration);
TweenerPtr DOScaleZ(engine::Transform& transform, float end, float duration);

// Euler angles in degrees, each axis the short way round.
TweenerPtr DORotate(engine::Transform& transform, engine::Vector3 endAngles, float duration);
TweenerPtr DOLocalRotate(engine::Transform& transform, engine::Vector3 endAngles, float duration);

// From the current position through the waypoints, in world or local coordinates.
TweenerPtr DOPath(engine::Transform& transform, std::vector<engine::Vector3> waypoints,
                  float duration, PathType type = PathType::Linear, int resolution = 10);
TweenerPtr DOLocalPath(engine::Transform& transform, std::vector<engine::Vector3> waypoints,
                       float duration, PathType type = PathType::Linear, int resolution = 10);

// Hops to a local position; the sequence holds the jump.
SequencePtr DOLocalJump(engine::Transform& transform, engine::Vector3 end, float power, int count,
                        float duration);

// Punches and shakes of the local position, local scale and local Euler angles; all end where
// they began.
TweenerPtr DOPunchPosition(engine::Transform& transform, engine::Vector3 punch, float duration,
                           int vibrato = 10, float elasticity = 1.0f);
TweenerPtr DOPunchScale(engine::Transform& transform, engine::Vector3 punch, float duration,
                        int vibrato = 10, float elasticity = 1.0f);
TweenerPtr DOPunchRotation(engine::Transform& transform, engine::Vector3 punch, float duration,
                           int vibrato = 10, float elasticity = 1.0f);
TweenerPtr DOShakePosition(engine::Transform& transform, engine::Vector3 strength, float duration,
                           int vibrato = 10, float randomness = 90.0f, RandomSource random = {});
TweenerPtr DOShakeScale(engine::Transform& transform, engine::Vector3 strength, float duration,
                        int vibrato = 10, float randomness = 90.0f, RandomSource random = {});
TweenerPtr DOShakeRotation(engine::Transform& transform, engine::Vector3 strength, float duration,
                           int vibrato = 10, float randomness = 90.0f, RandomSource random = {});

}  // namespace tween
