// Colour and alpha tweens of any engine object with color() and SetColor(Color), on the
// engine-target link (keyed by the object, stopped once it is destroyed).
#pragma once

#include "engine/math/Color.h"
#include "tween/TargetLink.h"

namespace tween {

template <class C>
TweenerPtr ColorOf(C& target, engine::Color end, float duration) {
  return OnTarget<engine::Color>(
      target, [](C& c) { return c.color(); }, [](C& c, engine::Color v) { c.SetColor(v); }, end,
      duration);
}

// The alpha alone; the other channels stay as they are at each step.
template <class C>
TweenerPtr AlphaOf(C& target, float end, float duration) {
  return OnTarget<float>(
      target, [](C& c) { return c.color().a; },
      [](C& c, float a) {
        engine::Color v = c.color();
        v.a = a;
        c.SetColor(v);
      },
      end, duration);
}

}  // namespace tween
