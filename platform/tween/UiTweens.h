// Tween shortcuts for interface elements: colours and fades of images and texts, and fades of
// canvas groups. Each tween is keyed by its element (TweenManager::KillTarget(&image)) and
// stops, without touching it, once the element is destroyed.
#pragma once

#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tween/Tweener.h"

namespace tween {

TweenerPtr DOColor(engine::Image& image, engine::Color end, float duration);
// Alpha only.
TweenerPtr DOFade(engine::Image& image, float end, float duration);
TweenerPtr DOColor(engine::Text& text, engine::Color end, float duration);
TweenerPtr DOFade(engine::Text& text, float end, float duration);
TweenerPtr DOFade(engine::CanvasGroup& group, float end, float duration);

}  // namespace tween
