// A timeline of tweens, intervals and callbacks, itself a tween (delay, loops, ease, callbacks).
#pragma once

#include <memory>
#include <vector>

#include "tween/Tween.h"

namespace tween {

class Sequence : public Tween {
 public:
  // Made by MakeSequence() (Tweens.h), which also hands it to the manager.
  Sequence();

  // A tween joins a sequence before either has started; it must be active, in no other
  // sequence and loop a finite number of times. A refused tween is logged and left as it was.
  // Speed-based tweens keep their value as a duration inside a sequence.
  Sequence& Append(const TweenPtr& tween);
  // At the start time of the last thing added.
  Sequence& Join(const TweenPtr& tween);
  Sequence& Insert(float atSeconds, const TweenPtr& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Callback callback);
  Sequence& InsertCallback(float atSeconds, Callback callback);

 protected:
  bool Startup() override;
  bool RenderAt(int loop, double position, double fraction, Firing firing) override;
  void EnterLoop(Direction direction) override;
  void ShowStart() override;
  void KillChildren() override;

 private:
  struct Item {
    double start = 0.0;
    double end = 0.0;
    TweenPtr tween;     // or
    Callback callback;  // fired when the timeline passes `start`
  };

  bool CanAdd(const char* what) const;
  bool Adopt(const TweenPtr& tween);
  void Place(double at, const TweenPtr& tween);
  // Moves the timeline to `to`, stopping at every start, end and callback on the way so that
  // they happen in time order even within one long frame.
  bool MoveTimeline(double to, Firing firing);
  bool Step(double from, double to, Direction direction, Firing firing);

  std::vector<Item> items_;
  std::vector<double> stops_;
  double lastInsert_ = 0.0;
  double timelinePos_;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace tween
