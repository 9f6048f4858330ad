// Interface shortcuts on the shared colour helpers.
#include "tween/UiTweens.h"

#include "tween/ColorShortcuts.h"
#include "tween/TargetLink.h"

namespace tween {

TweenerPtr DOColor(engine::Image& image, engine::Color end, float duration) {
  return ColorOf(image, end, duration);
}

TweenerPtr DOFade(engine::Image& image, float end, float duration) {
  return AlphaOf(image, end, duration);
}

TweenerPtr DOColor(engine::Text& text, engine::Color end, float duration) {
  return ColorOf(text, end, duration);
}

TweenerPtr DOFade(engine::Text& text, float end, float duration) {
  return AlphaOf(text, end, duration);
}

TweenerPtr DOFade(engine::CanvasGroup& group, float end, float duration) {
  return OnTarget<float>(
      group, [](engine::CanvasGroup& g) { return g.alpha(); },
      [](engine::CanvasGroup& g, float a) { g.SetAlpha(a); }, end, duration);
}

}  // namespace tween
