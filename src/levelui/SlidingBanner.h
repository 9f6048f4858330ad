// A banner dialog that slides down onto the screen, rests until a tap or its time runs out, and
// slides back up to where its template put it: the level's target notice and its congratulation.
#pragma once

#include <any>
#include <functional>

#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class SlidingBanner : public BaseDialog {
 public:
  static constexpr float kSlideTime = 0.7f;

  // The sliding banner.
  engine::Handle<engine::Transform> BG;
  // BG's rest position off screen, taken when the dialog wakes.
  engine::Vector3 pos;
  // A tap may close the banner now.
  bool isCanCheck = false;

  using BaseDialog::Close;
  // Animated: slides out, then FinishClose. Otherwise jumps back and CloseAtOnce.
  void Close(bool isAnim);
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  // Waits showTime, then slides out.
  engine::Routine HideSelf(float showTime);

 protected:
  void Awake() override;
  void Update() override;

  // Slides the banner in; onArrived runs once it rests (not at all without a banner).
  void SlideIn(std::function<void()> onArrived);
  // Starts the rest of showTime seconds, replacing a running one.
  void StartHideTimer(float showTime);
  // Clears isCanCheck, stops the timer and slides out.
  void CloseByPlayer();

  // Just before the slide out.
  virtual void BeforeSlideOut() {}
  // After the slide out.
  virtual void FinishClose() = 0;
  // A close without the slide.
  virtual void CloseAtOnce() { FinishClose(); }

 private:
  engine::Coroutine hideSelf_;
};

}  // namespace game
