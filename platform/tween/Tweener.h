// A tween of one target property, drawn by a plugin (a plain value, a path, a jump, a punch...).
#pragma once

#include <memory>

#include "tween/Tween.h"
#include "tween/TweenPlugin.h"

namespace tween {

class Tweener : public Tween {
 public:
  // Made by the functions of Tweens.h, which also hand it to the manager.
  Tweener(std::unique_ptr<TweenPlugin> plugin, float duration, Ease ease = Easing::kDefault);

 protected:
  bool Startup() override;
  bool RenderAt(int loop, double position, double fraction, Firing firing) override;
  void ShowStart() override;

 private:
  std::unique_ptr<TweenPlugin> plugin_;
};

using TweenerPtr = std::shared_ptr<Tweener>;

}  // namespace tween
