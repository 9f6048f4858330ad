// The slide in, the rest and the slide out of the level's banners.
#include "levelui/SlidingBanner.h"

#include <utility>

#include "engine/input/Input.h"
#include "engine/loop/Waits.h"
#include "tween/Easing.h"
#include "tween/TransformTweens.h"

namespace game {

// Moves a banner between its stored rest position and the middle of its parent, and settles which
// of several ways of closing wins. A derived dialog calls SlideIn, then StartHideTimer, and sets
// isCanCheck once input may close the banner. The timer, a tap and the back key all clear
// isCanCheck before sliding out, so no later tap starts a second slide.
void SlidingBanner::Awake() {
  BaseDialog::Awake();
  if (engine::Transform* banner = BG.get()) pos = banner->localPosition();
}

void SlidingBanner::SlideIn(std::function<void()> onArrived) {
  engine::Transform* banner = BG.get();
  if (banner == nullptr) return;
  tween::DOLocalMove(*banner, {0, 0, 0}, kSlideTime)
      ->SetEase(tween::Ease::OutBack)
      .OnComplete([self = engine::Handle<SlidingBanner>(this), onArrived = std::move(onArrived)] {
        // The slide can outlast the dialog, so the handle is asked again before the callback runs.
        if (self.get() != nullptr && onArrived) onArrived();
      });
}

void SlidingBanner::StartHideTimer(float showTime) {
  // An earlier timer left running would close the banner before the new rest is over.
  StopCoroutine(hideSelf_);
  hideSelf_ = StartCoroutine(HideSelf(showTime));
}

engine::Routine SlidingBanner::HideSelf(float showTime) {
  co_await engine::WaitForSeconds{showTime};
  isCanCheck = false;
  Close(true);
}

void SlidingBanner::Update() {
  if (isCanCheck && engine::Input::GetMouseButtonDown(0)) CloseByPlayer();
}

void SlidingBanner::PressEsc(MessageDispatcherType, const BusMessage&) {
  if (isCanCheck) CloseByPlayer();
}

void SlidingBanner::CloseByPlayer() {
  isCanCheck = false;
  // Without this the timer would fire during or after the slide out and call Close a second time.
  StopCoroutine(hideSelf_);
  Close(true);
}

void SlidingBanner::Close(bool isAnim) {
  engine::Transform* banner = BG.get();
  if (!isAnim || banner == nullptr) {
    if (banner != nullptr) banner->SetLocalPosition(pos);
    CloseAtOnce();
    return;
  }
  BeforeSlideOut();
  tween::DOLocalMove(*banner, pos, kSlideTime)->SetEase(tween::Ease::InBack).OnComplete([self = engine::Handle<SlidingBanner>(this)] {
    if (SlidingBanner* dialog = self.get()) dialog->FinishClose();
  });
}

}  // namespace game
