// Sequence timeline: items placed at fixed times, shown in time order as the clock moves.
#include "tween/Sequence.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/system/Debug.h"

namespace tween {
namespace {

// Keeps tweens and callbacks as items with fixed start and end times, and plays them by moving one
// timeline position. Building calls check, adopt and place items; startup sorts them by start.
// Rendering turns loop progress into a timeline time, and the move there is cut at every item
// boundary it crosses, so that even a large jump shows items in time order. The position is kept
// between calls, and infinite values mark a timeline parked outside its range.
constexpr double kBeforeStart = -std::numeric_limits<double>::infinity();
// Being outside every real time, these let a callback placed exactly at 0 or at the end count as
// passed on the first move.
constexpr double kAfterEnd = std::numeric_limits<double>::infinity();

// Building calls log the reason and leave the timeline as it was, so a call chain carries on.
void Refuse(const char* what, const char* why) {
  std::string line = "Sequence: ";
  line += what;
  line += " refused: ";
  line += why;
  engine::Debug::LogError(line);
}

}  // namespace

// Sequences run their own timeline linearly unless given an ease.
Sequence::Sequence() : Tween(Ease::Linear, 0.0), timelinePos_(kBeforeStart) {}

Sequence& Sequence::Append(const TweenPtr& tween) {
  if (Adopt(tween)) Place(duration_, tween);
  return *this;
}

// After appending A (1 s) and B (2 s), a joined tween starts with B at 1, not at the end at 3.
Sequence& Sequence::Join(const TweenPtr& tween) {
  if (Adopt(tween)) Place(lastInsert_, tween);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenPtr& tween) {
  if (Adopt(tween)) Place(std::max(0.0f, atSeconds), tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!CanAdd("AppendInterval")) return *this;
  // A following Join starts with the gap and a following Append after it: at duration 3 with a gap
  // of 2, at 3 and at 5.
  lastInsert_ = duration_;
  duration_ += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!CanAdd("PrependInterval")) return *this;
  const double shift = std::max(0.0f, seconds);
  for (Item& item : items_) {
    item.start += shift;
    item.end += shift;
  }
  duration_ += shift;
  // A Join after this lands at the start of the new gap.
  lastInsert_ = 0.0;
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  return InsertCallback(static_cast<float>(duration_), std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, Callback callback) {
  if (!CanAdd("InsertCallback")) return *this;
  if (!callback) {
    Refuse("InsertCallback", "the callback is empty");
    return *this;
  }
  const double at = std::max(0.0f, atSeconds);
  // A callback has no length and no tween; Step tells the two kinds of item apart by the callback.
  items_.push_back(Item{at, at, nullptr, std::move(callback)});
  lastInsert_ = at;
  duration_ = std::max(duration_, at);
  return *this;
}

bool Sequence::CanAdd(const char* what) const {
  if (!IsActive()) {
    Refuse(what, "the sequence was killed");
    return false;
  }
  if (Locked()) {
    Refuse(what, "the sequence has started or sits in another sequence");
    return false;
  }
  return true;
}

// The emptiness test must come before the tween's fields are read.
bool Sequence::Adopt(const TweenPtr& tween) {
  if (!CanAdd("a tween")) return false;
  if (!tween) {
    Refuse("a tween", "it is empty");
    return false;
  }
  if (tween.get() == this) {
    Refuse("a tween", "a sequence cannot hold itself");
    return false;
  }
  if (!tween->active_) {
    Refuse("a tween", "it was killed");
    return false;
  }
  if (tween->nested_) {
    Refuse("a tween", "it already sits in a sequence");
    return false;
  }
  if (tween->started_ || tween->delayElapsed_ > 0.0) {
    Refuse("a tween", "it is already running");
    return false;
  }
  // Place needs a finite end time.
  if (tween->loops_ < 0) {
    Refuse("a tween", "endless loops cannot sit in a sequence");
    return false;
  }
  // Set last, so a refused tween is left unmarked.
  tween->nested_ = true;
  return true;
}

void Sequence::Place(double at, const TweenPtr& tween) {
  // The end is stored here once and not recomputed when the sequence plays.
  const double end = at + tween->FullDuration();
  items_.push_back(Item{at, end, tween, nullptr});
  lastInsert_ = at;
  duration_ = std::max(duration_, end);
}

bool Sequence::Startup() {
  if (!Alive()) return false;
  // Items with equal starts keep the order they were added in, and Step visits them in that order.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return a.start < b.start; });
  started_ = true;
  return true;
}

bool Sequence::RenderAt(int loop, double position, double fraction, Firing firing) {
  if (!Alive()) return false;
  const bool backward = IsBackwardLoop(loop);
  double t;
  if (!curve_ && ease_ == Ease::Linear) {
    // Exact times, so callbacks placed at a tween's end fire with it.
    t = backward ? duration_ - position : position;
  } else {
    // A backward loop mirrors time: in a sequence of 2 s, position 0.5 shows 1.5.
    const double f = backward ? 1.0 - fraction : fraction;
    t = EaseValue(static_cast<float>(f)) * duration_;
  }
  // Eases that overshoot, such as Back, would leave the timeline; they are held at its ends.
  return MoveTimeline(std::clamp(t, 0.0, duration_), firing);
}

// A restarting loop first rewinds its children silently, then parks outside the range so that
// callbacks at the edge can fire again. Other loop types keep the position they reached.
void Sequence::EnterLoop(Direction direction) {
  if (loopType_ != LoopType::Restart) return;
  if (direction == Direction::Forward) {
    if (timelinePos_ != kBeforeStart) MoveTimeline(0.0, Firing::Silent);
    timelinePos_ = kBeforeStart;
  } else {
    if (timelinePos_ != kAfterEnd) MoveTimeline(duration_, Firing::Silent);
    timelinePos_ = kAfterEnd;
  }
}

void Sequence::ShowStart() {
  if (timelinePos_ != kBeforeStart) MoveTimeline(0.0, Firing::Silent);
  timelinePos_ = kBeforeStart;
}

void Sequence::KillChildren() {
  for (Item& item : items_) {
    if (item.tween) item.tween->MarkKilled();
  }
}

// False reports a failed step to the caller; a sequence killed on the way still returns true.
bool Sequence::MoveTimeline(double to, Firing firing) {
  const double from = timelinePos_;
  if (from == to) return true;
  const Direction direction = to > from ? Direction::Forward : Direction::Backward;
  const bool forward = direction == Direction::Forward;
  const auto between = [&](double x) {
    return forward ? (x > from && x < to) : (x < from && x > to);
  };

  stops_.clear();
  // Both limits are excluded because the final step covers the target. With A at 0..1 and B at
  // 1..3, moving from 0.5 to 2 stops at 1.
  for (const Item& item : items_) {
    if (between(item.start)) stops_.push_back(item.start);
    if (item.tween && between(item.end)) stops_.push_back(item.end);
  }
  if (forward) {
    std::sort(stops_.begin(), stops_.end());
  } else {
    std::sort(stops_.begin(), stops_.end(), std::greater<>());
  }
  // Needs the sorted order; a time shared by several items becomes a single stop.
  stops_.erase(std::unique(stops_.begin(), stops_.end()), stops_.end());

  double at = from;
  for (std::size_t i = 0; i < stops_.size(); ++i) {
    const double stop = stops_[i];
    if (!Step(at, stop, direction, firing)) return false;
    // A callback may have killed the sequence, so the position isn't touched any more.
    if (!IsActive()) return true;
    timelinePos_ = at = stop;
  }
  if (!Step(at, to, direction, firing)) return false;
  if (IsActive()) timelinePos_ = to;
  return true;
}

// Callbacks count the end of the step but not its beginning. One at 1 fires in the step 0.5 to 1
// and not again in 1 to 2.
bool Sequence::Step(double from, double to, Direction direction, Firing firing) {
  const auto visit = [&](Item& item) {
    if (item.callback) {
      const bool passed = direction == Direction::Forward ? (item.start > from && item.start <= to)
                                                          : (item.start < from && item.start >= to);
      if (passed && firing == Firing::Callbacks) {
        // The copy keeps the function alive while it runs, even if the items change.
        const Callback callback = item.callback;
        callback();
      }
      return true;
    }
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    // Touching counts as overlap, so a tween that begins or ends right at a stop is brought
    // exactly to that edge.
    if (item.start > hi || item.end < lo) return true;
    // For a tween at 1..3, timeline time 2 is local time 1, and times past 3 stay at 2.
    const double local = std::clamp(to - item.start, 0.0, item.end - item.start);
    return item.tween->GotoNested(local, direction, firing);
  };

  if (direction == Direction::Forward) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (!visit(items_[i])) return false;
      if (!IsActive()) return true;
    }
  } else {
    // Going backward, later items are undone first, so where two drive the same value the earlier
    // one has the last word.
    for (std::size_t i = items_.size(); i-- > 0;) {
      if (!visit(items_[i])) return false;
      if (!IsActive()) return true;
    }
  }
  return true;
}

}  // namespace tween
