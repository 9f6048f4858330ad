// Easing curves: progress in 0..1 mapped to eased progress (Back and Elastic leave 0..1 on the
// way).
#pragma once

#include <functional>

namespace tween {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// A hand-made curve (the engine's animation curves): progress in, eased progress out.
using EaseCurve = std::function<float(float)>;

class Easing {
 public:
  // What a tween eases with unless told otherwise.
  static constexpr Ease kDefault = Ease::OutQuad;

  static float Evaluate(Ease ease, float t);
};

}  // namespace tween
