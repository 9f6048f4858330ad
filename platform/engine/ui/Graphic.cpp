// Tint fades and hit tests of drawn elements.
#include "engine/ui/Graphic.h"

#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Fades move a tint kept apart from the base colour: CrossFadeColor records the goal and the
// clock, Update advances the tint, and visibleColor multiplies both with the alpha of the canvas
// groups. A fadeDuration_ of 0 marks that no fade is running, so both the instant and the finished
// path reset it.
void Graphic::CrossFadeColor(Color target, float duration, FadeClock clock) {
  fadeClock_ = clock;
  if (!(duration > 0.0f)) {
    tint_ = fadeTo_ = target;
    fadeDuration_ = 0.0f;
    return;
  }
  // Starting from the tint reached so far lets a new fade interrupt a running one without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = target;
  fadeDuration_ = duration;
  fadeElapsed_ = 0.0f;
}

void Graphic::Update() {
  if (fadeDuration_ <= 0.0f) return;
  fadeElapsed_ += fadeClock_ == FadeClock::Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (fadeElapsed_ >= fadeDuration_) {
    tint_ = fadeTo_;
    fadeDuration_ = 0.0f;
    return;
  }
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / fadeDuration_);
}

Color Graphic::visibleColor() const {
  Color c = color_ * tint_;
  c.a *= CanvasGroup::AlphaAt(gameObject());
  return c;
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }

bool Graphic::Raycast(Vector2 screenPoint) const {
  const RectTransform* rect = rectTransform();
  if (!raycastTarget_ || rect == nullptr || !isActiveAndEnabled()) return false;
  // The cheaper members were tested above, and the canvas groups are asked only once the rectangle
  // contains the point.
  return RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint) &&
         CanvasGroup::BlocksRaycastsAt(gameObject());
}

}  // namespace engine
