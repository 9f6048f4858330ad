// A plain value tween: from the value read at start to an end value, through getter and setter.
#pragma once

#include <functional>
#include <utility>

#include "tween/TweenPlugin.h"
#include "tween/ValueTraits.h"

namespace tween {

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(const T&)>;

template <class T>
class ValuePlugin : public TweenPlugin {
 public:
  ValuePlugin(Getter<T> getter, Setter<T> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  void Capture(Relative relative) override {
    start_ = getter_();
    to_ = relative == Relative::Yes ? ValueTraits<T>::Add(start_, end_) : ResolveEnd(start_, end_);
  }
  void Apply(float t) override { setter_(ValueTraits<T>::Lerp(start_, to_, t)); }
  float Distance() const override { return ValueTraits<T>::Distance(start_, to_); }

 protected:
  // The absolute end to reach from `start` (rotations pick the short way here).
  virtual T ResolveEnd(const T& start, const T& end) const {
    (void)start;
    return end;
  }

 private:
  Getter<T> getter_;
  Setter<T> setter_;
  T end_;
  T start_{};
  T to_{};
};

}  // namespace tween
