// What a Tweener animates: reads its start, shows an eased progress, measures its way.
#pragma once

namespace tween {

enum class Relative { No, Yes };

class TweenPlugin {
 public:
  virtual ~TweenPlugin() = default;
  // Reads the start state from the target (once, when the tween starts).
  virtual void Capture(Relative relative) = 0;
  // Writes the state at eased progress `t` (0 start, 1 end; eases may leave 0..1).
  virtual void Apply(float t) = 0;
  // Length of the way from start to end, for speed-based tweens.
  virtual float Distance() const = 0;
};

}  // namespace tween
