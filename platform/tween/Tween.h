// A running animation of the tweening library: the clock, loops, delay, easing, callbacks and
// control shared by single-value tweens (Tweener) and sequences (Sequence).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tween/Easing.h"

namespace tween {

class Sequence;
class TweenManager;

enum class LoopType {
  Restart,  // every loop starts again from the start value
  Yoyo,     // every other loop plays backwards
};

enum class UpdateClock {
  Scaled,    // the engine's game time (time scale applies)
  Unscaled,  // real time, ignoring the time scale
};

enum class AutoKill {
  On,   // killed as soon as it completes
  Off,  // stays alive when complete, so it can be restarted
};

class Tween {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings, chainable. Delay, loops and the speed-based flag are fixed once the tween has
  // started or sits in a sequence; changing them then is logged and ignored.
  Tween& SetEase(Ease ease);
  Tween& SetEase(EaseCurve curve);
  Tween& SetDelay(float seconds);
  // loops -1 (or any negative) loops for ever; 0 is taken as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetUpdate(UpdateClock clock);
  Tween& SetId(std::string id);
  // The object the tween animates, for TweenManager::KillTarget; never dereferenced.
  Tween& SetTarget(const void* target);
  // Consulted before every step: once it answers false the tween is killed without touching
  // its target again.
  Tween& SetLiveness(std::function<bool()> alive);
  Tween& SetAutoKill(AutoKill autoKill);
  // The end value is taken as an offset from the start value.
  Tween& SetRelative();
  // The duration given at creation is a speed in units per second.
  Tween& SetSpeedBased();

  Tween& OnComplete(Callback callback);
  Tween& OnKill(Callback callback);
  Tween& OnUpdate(Callback callback);
  // After each loop, the last included.
  Tween& OnStepComplete(Callback callback);

  void Play();
  void Pause();
  void Kill();
  // Jumps to the end (firing what lies on the way and OnComplete once). No effect on endless
  // loops, on killed tweens or on tweens inside a sequence.
  void Complete();
  // Back to the start, delay included, and playing.
  void Restart();

  bool IsActive() const { return active_; }
  bool IsPlaying() const { return active_ && playing_; }
  bool IsComplete() const { return complete_; }
  // Length of one loop; for a speed-based tween known once it has started.
  float Duration() const { return static_cast<float>(duration_); }
  float Delay() const { return static_cast<float>(delay_); }
  int Loops() const { return loops_; }
  int CompletedLoops() const;
  const std::string& Id() const { return id_; }
  const void* Target() const { return target_; }
  UpdateClock Clock() const { return clock_; }
  bool IsNested() const { return nested_; }

 protected:
  enum class Direction { Forward, Backward };
  enum class Firing { Callbacks, Silent };

  explicit Tween(Ease ease, double duration) : duration_(duration), ease_(ease) {}

  // Reads what the tween needs from its target; false when the target is gone.
  virtual bool Startup() = 0;
  // Shows the state at `position` seconds into loop `loop` (`fraction` of it, 1 for a zero-length
  // loop that has been passed); false when the target is gone.
  virtual bool RenderAt(int loop, double position, double fraction, Firing firing) = 0;
  // Called on entering a new loop while the clock moves in `direction`.
  virtual void EnterLoop(Direction direction) { (void)direction; }
  // Puts the target back to the start state without callbacks.
  virtual void ShowStart() {}
  virtual void KillChildren() {}

  bool Alive() const { return !liveness_ || liveness_(); }
  float EaseValue(float t) const { return curve_ ? curve_(t) : Easing::Evaluate(ease_, t); }
  bool IsBackwardLoop(int loop) const { return loopType_ == LoopType::Yoyo && loop % 2 == 1; }
  bool Locked() const { return started_ || nested_; }
  // Delay plus all loops; infinite for endless loops.
  double FullDuration() const;
  void MarkKilled();

  // Moves a tween that sits in a sequence to `local` seconds from its start in the sequence.
  bool GotoNested(double local, Direction direction, Firing firing);

  double duration_ = 0.0;
  Ease ease_ = Easing::kDefault;
  EaseCurve curve_;
  LoopType loopType_ = LoopType::Restart;
  bool relative_ = false;
  bool speedBased_ = false;
  bool started_ = false;
  bool nested_ = false;

 private:
  friend class Sequence;
  friend class TweenManager;

  struct Events {
    int steps = 0;
    bool completed = false;
  };

  // Top-level step of the manager.
  void Advance(float deltaTime);
  bool MoveClock(double target, Direction direction, Firing firing, Events& events);
  bool MoveZeroLength(Direction direction, Firing firing, Events& events);
  void FireAfterMove(const Events& events);
  double Elapsed() const { return loop_ * duration_ + pos_; }
  void ReportMisuse(const char* what) const;

  double delay_ = 0.0;
  double delayElapsed_ = 0.0;
  bool delayDone_ = true;
  int loops_ = 1;
  int loop_ = 0;
  double pos_ = 0.0;
  bool loopEndReached_ = false;
  bool moving_ = false;

  bool active_ = true;
  bool playing_ = true;
  bool complete_ = false;
  AutoKill autoKill_ = AutoKill::On;
  UpdateClock clock_ = UpdateClock::Scaled;
  std::string id_;
  const void* target_ = nullptr;
  std::function<bool()> liveness_;

  Callback onComplete_;
  Callback onKill_;
  Callback onUpdate_;
  Callback onStepComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace tween
