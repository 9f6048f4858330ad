// Tweens of engine objects. The tween refers to its object through a weak handle: once the
// object is destroyed the tween is killed without touching it. A shortcut for another component
// is one call of OnTarget (or of ReadOf, WriteOf and LinkTo for shaped tweens), e.g.
//
//   TweenerPtr DOFade(engine::SpriteRenderer& r, float end, float duration) {
//     return OnTarget<float>(r, [](engine::SpriteRenderer& s) { return s.color().a; },
//         [](engine::SpriteRenderer& s, float a) { auto c = s.color(); c.a = a; s.SetColor(c); },
//         end, duration);
//   }
#pragma once

#include "engine/objects/Handle.h"
#include "tween/Tweens.h"

namespace tween {

// Makes `target` the tween's kill-by-target key and its liveness.
template <class C>
void LinkTo(Tween& tween, C& target) {
  const engine::Handle<C> handle(target);
  tween.SetTarget(&target);
  tween.SetLiveness([handle] { return static_cast<bool>(handle); });
}

// `get(C&)` read through a weak handle (a default value once the object is gone).
template <class T, class C, class Get>
Getter<T> ReadOf(C& target, Get get) {
  const engine::Handle<C> handle(target);
  return [handle, get]() -> T {
    C* c = handle.get();
    return c != nullptr ? static_cast<T>(get(*c)) : T{};
  };
}

// `set(C&, value)` through a weak handle (nothing once the object is gone).
template <class T, class C, class Set>
Setter<T> WriteOf(C& target, Set set) {
  const engine::Handle<C> handle(target);
  return [handle, set](const T& value) {
    if (C* c = handle.get()) set(*c, value);
  };
}

// A plain value tween of one property of an engine object.
template <class T, class C, class Get, class Set>
TweenerPtr OnTarget(C& target, Get get, Set set, T end, float duration) {
  TweenerPtr tween = To<T>(ReadOf<T>(target, get), WriteOf<T>(target, set), end, duration);
  LinkTo(*tween, target);
  return tween;
}

}  // namespace tween
