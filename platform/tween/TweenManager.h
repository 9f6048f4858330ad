// The one driver of every tween: stepped once per frame on the engine's clock, and the place
// to kill tweens by target, by id or all at once.
#pragma once

#include <functional>
#include <string_view>

#include "tween/Tween.h"

namespace tween {

// Uniform draws in [0, 1] for shakes.
using RandomSource = std::function<float()>;

class TweenManager {
 public:
  // Steps every playing tween: scaled ones by `scaledDeltaTime`, unscaled ones by
  // `unscaledDeltaTime`. Tweens made during the step start with the next one. The engine's frame
  // loop calls it through TweenRunner, which the first tween sets up.
  static void Update(float scaledDeltaTime, float unscaledDeltaTime);

  // Each returns how many tweens it killed (their OnKill callbacks run).
  static int KillAll();
  static int KillTarget(const void* target);
  static int KillId(std::string_view id);
  // Kills every tween and releases the manager's storage, as at start-up.
  static void Reset();

  // Tweens alive and not inside a sequence.
  static int ActiveCount();

  // Where shakes draw their randomness unless given their own source; the engine's shared draws
  // by default, so a seed replays them.
  static void SetRandomSource(RandomSource source);
  static float RandomValue();

  // Used by the functions that make tweens.
  static void Register(TweenPtr tween);

 private:
  template <class Match>
  static int KillWhere(Match match);
};

}  // namespace tween
