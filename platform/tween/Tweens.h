// Making tweens: plain values through a getter and a setter, rotations, paths, jumps, punches,
// shakes, and sequences. Each is handed to TweenManager and plays from its next step.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "tween/Path.h"
#include "tween/Sequence.h"
#include "tween/TweenManager.h"
#include "tween/Tweener.h"
#include "tween/ValuePlugin.h"

namespace tween {

// A tween drawn by any plugin; the others are made through this.
TweenerPtr Start(std::unique_ptr<TweenPlugin> plugin, float duration, Ease ease = Easing::kDefault);

// From the value the getter gives when the tween starts to `end`.
template <class T>
TweenerPtr To(Getter<T> getter, Setter<T> setter, T end, float duration) {
  return Start(std::make_unique<ValuePlugin<T>>(std::move(getter), std::move(setter), end),
               duration);
}

// Euler angles in degrees, each turning the short way round.
TweenerPtr ToAngles(Getter<engine::Vector3> getter, Setter<engine::Vector3> setter,
                    engine::Vector3 endAngles, float duration);

// Along a path from the position at start through `waypoints`.
TweenerPtr ToPath(Getter<engine::Vector3> getter, Setter<engine::Vector3> setter,
                  std::vector<engine::Vector3> waypoints, float duration,
                  PathType type = PathType::CatmullRom, int resolution = 10);

// `count` hops of height `power` (up the y axis; negative hops down) while travelling to `end`.
TweenerPtr Jump(Getter<engine::Vector3> getter, Setter<engine::Vector3> setter, engine::Vector3 end,
                float power, int count, float duration);
// The same jump as the one tween of a sequence.
std::shared_ptr<Sequence> JumpSequence(Getter<engine::Vector3> getter,
                                       Setter<engine::Vector3> setter, engine::Vector3 end,
                                       float power, int count, float duration);

// Swings out by `punch` and back to the start, `vibrato` half-swings a second, dying away;
// `elasticity` (0..1) is how far the swings past the start reach.
TweenerPtr Punch(Getter<engine::Vector3> getter, Setter<engine::Vector3> setter,
                 engine::Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

// Random offsets up to `strength`, `vibrato` a second, fading out and ending at the start;
// `randomness` (0..180 degrees) is how far each swing may turn from straight back and forth.
TweenerPtr Shake(Getter<engine::Vector3> getter, Setter<engine::Vector3> setter,
                 engine::Vector3 strength, float duration, int vibrato = 10,
                 float randomness = 90.0f, RandomSource random = {});

// An empty sequence, playing.
std::shared_ptr<Sequence> MakeSequence();

}  // namespace tween
