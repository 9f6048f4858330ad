// Tween shortcuts for board objects.
#include "core/app/ExtendMethod.h"

#include <utility>

#include "core/app/UpdateManager.h"
#include "tween/SpriteTweens.h"

namespace game {

namespace {

// Starts a tween on an engine object and hands the same tween to the frame loop before the caller
// gets it. The public methods pack their loose coordinates into a vector, fill in the fixed
// settings and go through Register, the one place that knows UpdateManager. The caller still holds
// the returned tween and can set it up further, because registering shares the pointer and makes
// no second tween.
constexpr int kPathResolution = 10;
constexpr float kPunchElasticity = 1.0f;

// Without a frame loop (a tool or a test with no boot object) the tween still runs, unpaused.
tween::TweenerPtr Register(tween::TweenerPtr tween) {
  // The loop is looked up at each call, so tweens made before it exists are not added to it later.
  if (UpdateManager* loop = UpdateManager::Instance()) loop->AddTweenToList(tween);
  return tween;
}

}  // namespace

tween::TweenerPtr ExtendMethod::DOGameTweenMove(engine::Transform& transform, float x, float y,
                                                float z, float duration, tween::Snapping snapping) {
  return Register(tween::DOMove(transform, {x, y, z}, duration, snapping));
}

tween::TweenerPtr ExtendMethod::DOGameTweenLocalMove(engine::Transform& transform, float x,
                                                     float y, float z, float duration,
                                                     tween::Snapping snapping) {
  return Register(tween::DOLocalMove(transform, {x, y, z}, duration, snapping));
}

tween::TweenerPtr ExtendMethod::DOGameTweenScale(engine::Transform& transform, float x, float y,
                                                 float z, float duration) {
  return Register(tween::DOScale(transform, engine::Vector3{x, y, z}, duration));
}

tween::TweenerPtr ExtendMethod::DOGameTweenFade(engine::SpriteRenderer& renderer, float alpha,
                                                float duration) {
  return Register(tween::DOFade(renderer, alpha, duration));
}

tween::TweenerPtr ExtendMethod::DOGameTweenOffset(engine::Material& material, float x, float y,
                                                  float duration) {
  return Register(tween::DOOffset(material, {x, y}, duration));
}

tween::TweenerPtr ExtendMethod::DOGameLocalPath(engine::Transform& transform,
                                                std::vector<engine::Vector3> points,
                                                float duration, tween::PathType pathType) {
  // The point list is taken by value and moved on, so a caller may pass a temporary or keep its
  // own copy. Where each point is a waypoint, three points make three segments from the current
  // position, sampled 3 * 10 = 30 times.
  return Register(tween::DOPath(transform, std::move(points), duration, pathType, kPathResolution));
}

tween::TweenerPtr ExtendMethod::DOGameLocalPunchScale(engine::Transform& transform, float x,
                                                      float y, float z, float duration,
                                                      int vibrato) {
  // Here x, y and z are the strength of the punch on each axis, not a scale to end at as in
  // DOGameTweenScale.
  return Register(tween::DOPunchScale(transform, {x, y, z}, duration, vibrato, kPunchElasticity));
}

tween::TweenerPtr ExtendMethod::DOGameLocalPunchRotation(engine::Transform& transform, float x,
                                                         float y, float z, float duration,
                                                         int vibrato) {
  return Register(
      tween::DOPunchRotation(transform, {x, y, z}, duration, vibrato, kPunchElasticity));
}

}  // namespace game
