// The shared clock of tweens and sequences: delay, loops in both directions, completion and kill.
#include "tween/Tween.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/system/Debug.h"

namespace tween {

// The curve must be cleared: EaseValue prefers a set curve over `ease_`, so an earlier custom
// curve would otherwise stay in force.
Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  curve_ = nullptr;
  return *this;
}

// `ease_` is kept, so passing an empty curve falls back to it.
Tween& Tween::SetEase(EaseCurve curve) {
  curve_ = std::move(curve);
  return *this;
}

// Negative delays become 0. Waiting time already counted is discarded, and a zero delay is marked
// done at once so that Advance skips the waiting branch.
Tween& Tween::SetDelay(float seconds) {
  if (Locked()) {
    ReportMisuse("SetDelay once started or in a sequence");
    return *this;
  }
  delay_ = std::max(0.0, static_cast<double>(seconds));
  delayElapsed_ = 0.0;
  delayDone_ = delay_ <= 0.0;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Locked()) {
    ReportMisuse("SetLoops once started or in a sequence");
    return *this;
  }
  // -3 is stored as -1, 0 as 1 and 4 as 4, so the rest of the clock can test for endless loops
  // with `loops_ < 0` and never meets zero.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUpdate(UpdateClock clock) {
  clock_ = clock;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  id_ = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  target_ = target;
  return *this;
}

Tween& Tween::SetLiveness(std::function<bool()> alive) {
  liveness_ = std::move(alive);
  return *this;
}

Tween& Tween::SetAutoKill(AutoKill autoKill) {
  autoKill_ = autoKill;
  return *this;
}

// Checks `started_` rather than Locked(), so a nested tween can still be made relative until it
// starts.
Tween& Tween::SetRelative() {
  if (started_) {
    ReportMisuse("SetRelative once started");
    return *this;
  }
  relative_ = true;
  return *this;
}

Tween& Tween::SetSpeedBased() {
  if (Locked()) {
    ReportMisuse("SetSpeedBased once started or in a sequence");
    return *this;
  }
  speedBased_ = true;
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(Callback callback) {
  onKill_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
  onStepComplete_ = std::move(callback);
  return *this;
}

// A sequence drives the pause and play of its tweens; asking a nested one is a quiet no-op, so a
// registry that pauses everything it holds may hold nested tweens too.
void Tween::Play() {
  if (active_ && !complete_ && !nested_) playing_ = true;
}

void Tween::Pause() {
  if (active_ && !nested_) playing_ = false;
}

void Tween::Kill() {
  if (nested_) {
    ReportMisuse("Kill on a tween inside a sequence");
    return;
  }
  MarkKilled();
}

// The flags are cleared before KillChildren and the callback, so a Kill made from inside them
// returns at the first test and OnKill fires once. There is no nested check, unlike in Kill.
void Tween::MarkKilled() {
  if (!active_) return;
  active_ = false;
  playing_ = false;
  KillChildren();
  if (onKill_) {
    // Runs a copy, because the callback may call OnKill and replace the function while it is
    // executing.
    const Callback callback = onKill_;
    callback();
  }
}

void Tween::Complete() {
  if (nested_) {
    ReportMisuse("Complete on a tween inside a sequence");
    return;
  }
  if (!active_ || complete_ || loops_ < 0) return;
  // `moving_` is set while MoveClock runs. A second move started from a callback inside it would
  // change the loop and position under the outer one.
  if (moving_) {
    ReportMisuse("Complete from its own callback");
    return;
  }
  if (!Alive()) {
    Kill();
    return;
  }
  delayDone_ = true;
  if (!started_ && !Startup()) {
    Kill();
    return;
  }
  Events events;
  moving_ = true;
  // Computed after Startup, since a speed-based duration is known just then. MoveClock counts from
  // the end of the delay: delay 1 and three loops of 2 seconds give 7 - 1 = 6.
  const bool alive =
      MoveClock(FullDuration() - delay_, Direction::Forward, Firing::Callbacks, events);
  moving_ = false;
  if (!alive) {
    Kill();
    return;
  }
  FireAfterMove(events);
}

void Tween::Restart() {
  if (nested_) {
    ReportMisuse("Restart on a tween inside a sequence");
    return;
  }
  if (!active_) return;
  if (moving_) {
    ReportMisuse("Restart from its own callback");
    return;
  }
  // An unstarted tween has changed nothing, so there is no start state to restore. `started_` is
  // not reset here.
  if (started_) ShowStart();
  loop_ = 0;
  pos_ = 0.0;
  loopEndReached_ = false;
  complete_ = false;
  delayElapsed_ = 0.0;
  delayDone_ = delay_ <= 0.0;
  playing_ = true;
}

// `loop_` counts from zero, so a clock resting at the end of loop 2 has completed three loops,
// while one in the middle of it has completed two.
int Tween::CompletedLoops() const {
  if (complete_) return loops_;
  return loopEndReached_ ? loop_ + 1 : loop_;
}

double Tween::FullDuration() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return delay_ + duration_ * loops_;
}

void Tween::Advance(float deltaTime) {
  if (!active_) return;
  // Comes before the playing test, so a paused tween whose target is gone is killed too.
  if (!Alive()) {
    Kill();
    return;
  }
  if (!playing_ || complete_) return;
  double dt = std::max(0.0f, deltaTime);
  if (!delayDone_) {
    delayElapsed_ += dt;
    if (delayElapsed_ < delay_) return;
    // Time left over from the delay goes into the animation: with a delay of 0.5, 0.48 elapsed and
    // a step of 0.05, the first move is 0.03 seconds.
    dt = delayElapsed_ - delay_;
    delayElapsed_ = delay_;
    delayDone_ = true;
  }
  if (!started_ && !Startup()) {
    Kill();
    return;
  }
  Events events;
  moving_ = true;
  const bool alive = MoveClock(Elapsed() + dt, Direction::Forward, Firing::Callbacks, events);
  moving_ = false;
  if (!alive) {
    Kill();
    return;
  }
  // Fired after `moving_` is cleared, so these callbacks may call Restart or Complete.
  FireAfterMove(events);
}

// False means the target is gone; the caller must act on it, as nothing is killed here. An already
// killed tween answers true, so it does not stop its sequence.
bool Tween::GotoNested(double local, Direction direction, Firing firing) {
  if (!active_) return true;
  local -= delay_;
  if (!started_) {
    if (direction == Direction::Backward || local < 0.0) return true;
    if (!Startup()) return false;
  }
  Events events;
  // Going backwards into the delay gives a negative time, which is held at 0 and shows the start
  // state.
  if (!MoveClock(std::max(local, 0.0), direction, firing, events)) return false;
  if (firing == Firing::Callbacks) FireAfterMove(events);
  return true;
}

// Walks from the current loop to `target`, rendering each loop boundary on the way. With loops of
// 2 seconds, a move from 0 to 5 finishes loops 0 and 1, then shows loop 2 at 1 second, fraction
// 0.5. Events are collected for the caller to fire afterwards.
bool Tween::MoveClock(double target, Direction direction, Firing firing, Events& events) {
  const double d = duration_;
  if (d <= 0.0) return MoveZeroLength(direction, firing, events);
  const bool endless = loops_ < 0;
  const double total = endless ? std::numeric_limits<double>::infinity() : d * loops_;
  target = std::clamp(target, 0.0, total);

  if (direction == Direction::Forward) {
    for (;;) {
      // Rendering or entering a loop may have killed the tween; that is not a lost target, so the
      // answer is true.
      if (!active_) return true;
      const double local = target - loop_ * d;
      const bool last = !endless && loop_ == loops_ - 1;
      // Landing exactly on the end stays in this loop, so its end state is shown; the next move
      // enters the following loop.
      if (local <= d || last) {
        pos_ = std::min(local, d);
        if (!RenderAt(loop_, pos_, pos_ / d, firing)) return false;
        // The flag keeps a loop end from being counted twice when several moves rest on it.
        if (pos_ >= d && !loopEndReached_) {
          loopEndReached_ = true;
          ++events.steps;
          if (last) {
            complete_ = true;
            events.completed = true;
          }
        }
        return true;
      }
      // The move runs past this loop: finish it and go on with the next.
      if (!loopEndReached_) {
        pos_ = d;
        if (!RenderAt(loop_, d, 1.0, firing)) return false;
        ++events.steps;
      }
      ++loop_;
      pos_ = 0.0;
      loopEndReached_ = false;
      EnterLoop(Direction::Forward);
    }
  }

  // Backwards: only a tween inside a sequence playing backwards goes this way.
  complete_ = false;
  for (;;) {
    if (!active_) return true;
    const double local = target - loop_ * d;
    // Going back from loop 2 to 3 seconds with loops of 2 seconds gives -1, so loop 2 is shown at
    // its start and loop 1 is then shown at 1 second.
    if (local >= 0.0 || loop_ == 0) {
      pos_ = std::max(local, 0.0);
      loopEndReached_ = pos_ >= d;
      return RenderAt(loop_, pos_, pos_ / d, firing);
    }
    pos_ = 0.0;
    if (!RenderAt(loop_, 0.0, 0.0, firing)) return false;
    --loop_;
    pos_ = d;
    loopEndReached_ = true;
    EnterLoop(Direction::Backward);
  }
}

// Handled apart because the fraction `pos_ / d` would divide by zero.
bool Tween::MoveZeroLength(Direction direction, Firing firing, Events& events) {
  if (direction == Direction::Backward) {
    loop_ = 0;
    pos_ = 0.0;
    loopEndReached_ = false;
    complete_ = false;
    return RenderAt(0, 0.0, 0.0, firing);
  }
  if (loops_ < 0) {
    // Endless loops of no length: one loop per step.
    if (!RenderAt(loop_, 0.0, 1.0, firing)) return false;
    ++events.steps;
    // Stops short of the largest int, where a further increment would overflow.
    if (loop_ < std::numeric_limits<int>::max() - 1) ++loop_;
    EnterLoop(Direction::Forward);
    return true;
  }
  if (complete_) return true;
  // Goes straight to the last loop, so its index decides the yoyo direction: with two loops, index
  // 1 is a backward one.
  loop_ = loops_ - 1;
  pos_ = 0.0;
  loopEndReached_ = true;
  if (!RenderAt(loop_, 0.0, 1.0, firing)) return false;
  events.steps += loops_;
  complete_ = true;
  events.completed = true;
  return true;
}

// Tests `active_` between callbacks because any of them may kill the tween, which silences the
// rest.
void Tween::FireAfterMove(const Events& events) {
  if (active_ && onUpdate_) onUpdate_();
  for (int i = 0; i < events.steps && active_; ++i) {
    if (onStepComplete_) onStepComplete_();
  }
  if (!events.completed || !active_) return;
  // Cleared before OnComplete, so that a Restart made there can set it again and have it last.
  if (!nested_) playing_ = false;
  if (onComplete_) {
    const Callback callback = onComplete_;
    callback();
  }
  // A completion callback may have restarted the tween.
  if (!nested_ && autoKill_ == AutoKill::On && complete_) Kill();
}

void Tween::ReportMisuse(const char* what) const {
  std::string line = "Tween: ";
  line += what;
  line += " is ignored";
  if (!id_.empty()) line += " (id \"" + id_ + "\")";
  engine::Debug::LogError(line);
}

}  // namespace tween
