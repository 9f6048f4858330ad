// A tween of one property: the start is read when the tween starts, then eased progress is shown.
#include "tween/Tweener.h"

#include <algorithm>
#include <utility>

#include "engine/system/Debug.h"

namespace tween {

Tweener::Tweener(std::unique_ptr<TweenPlugin> plugin, float duration, Ease ease)
    : Tween(ease, std::max(0.0f, duration)), plugin_(std::move(plugin)) {}

bool Tweener::Startup() {
  if (!Alive()) return false;
  plugin_->Capture(relative_ ? Relative::Yes : Relative::No);
  if (speedBased_ && !nested_) {
    const double speed = duration_;
    if (speed > 0.0) {
      duration_ = plugin_->Distance() / speed;
    } else {
      // No speed would never arrive; end at once rather than hang.
      engine::Debug::LogError("Tween: a speed-based tween needs a speed above 0; it ends at once");
      duration_ = 0.0;
    }
  }
  started_ = true;
  return true;
}

bool Tweener::RenderAt(int loop, double position, double fraction, Firing firing) {
  (void)position;
  (void)firing;
  if (!Alive()) return false;
  double t = std::clamp(fraction, 0.0, 1.0);
  if (IsBackwardLoop(loop)) t = 1.0 - t;
  plugin_->Apply(EaseValue(static_cast<float>(t)));
  return true;
}

void Tweener::ShowStart() {
  if (Alive()) plugin_->Apply(EaseValue(0.0f));
}

}  // namespace tween
