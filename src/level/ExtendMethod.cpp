// Tween shortcuts for board objects.
#include "level/ExtendMethod.h"

#include "core/UpdateManager.h"

namespace game {

namespace {

// Without a frame loop (a tool or a test with no boot object) the tween still runs, unpaused.
void Register(const tween::TweenerPtr& tween) {
  if (UpdateManager* loop = UpdateManager::Instance()) loop->AddTweenToList(tween);
}

}  // namespace

tween::TweenerPtr ExtendMethod::DOGameTweenLocalMove(engine::Transform& transform, float x,
                                                     float y, float z, float duration,
                                                     tween::Snapping snapping) {
  tween::TweenerPtr tween = tween::DOLocalMove(transform, {x, y, z}, duration, snapping);
  Register(tween);
  return tween;
}

}  // namespace game
