/*
 * Shows short messages on a banner that fades in, stays a moment and is then hidden. Say is the
 * way in from other tools and falls back to the log when no director is registered. ShowText
 * starts the fade, and its completion schedules HideBanner on a timer.
 */
#include "tools/chapter/CinemaDirector.h"

#include "core/app/Timer.h"
#include "engine/system/Debug.h"
#include "tween/Sequence.h"
#include "tween/Tweens.h"
#include "tween/UiTweens.h"

namespace game {

namespace {

// Only the alpha changes; the colour set on the graphic is kept.
void SetAlpha(engine::Graphic* graphic, float alpha) {
  if (graphic == nullptr) return;
  engine::Color colour = graphic->color();
  colour.a = alpha;
  graphic->SetColor(colour);
}

}  // namespace

void CinemaDirector::Awake() { ClaimInstance(); }

void CinemaDirector::OnDestroy() { ReleaseInstance(); }

void CinemaDirector::Start() {
  SetAlpha(infoBanner.get(), 0.0f);
  SetAlpha(infoText.get(), 0.0f);
  if (engine::Image* banner = infoBanner.get()) banner->gameObject().SetActive(false);
}

void CinemaDirector::Say(const std::string& text) {
  if (CinemaDirector* director = Instance()) {
    director->ShowText(text);
  } else {
    engine::Debug::Log("CinemaDirector: " + text);
  }
}

void CinemaDirector::ShowText(const std::string& text) {
  lastText_ = text;
  engine::Debug::Log("CinemaDirector: " + text);
  engine::Image* banner = infoBanner.get();
  engine::Text* label = infoText.get();
  // Without both parts nothing is drawn, but the message has already been logged and stored.
  if (banner == nullptr || label == nullptr) return;
  const int mine = ++shown_;
  banner->gameObject().SetActive(true);
  label->SetText(text);
  tween::DOFade(*label, 1.0f, kFadeTime);
  auto sequence = tween::MakeSequence();
  sequence->Append(tween::DOFade(*banner, kBannerAlpha, kFadeTime));
  // The callbacks hold a handle instead of this, because the director may be destroyed before they
  // run.
  const engine::Handle<CinemaDirector> self(*this);
  sequence->OnComplete([self, mine] {
    CinemaDirector* director = self.get();
    if (director == nullptr) return;
    Timer::Schedule(director, kShowTime, [self, mine] {
      CinemaDirector* d = self.get();
      // If message 1 is followed by message 2 before its timer fires, it finds shown_ at 2 and
      // leaves the banner to the newer one.
      if (d != nullptr && d->shown_ == mine) d->HideBanner();
    });
  });
}

void CinemaDirector::HideBanner() {
  if (engine::Image* banner = infoBanner.get()) {
    tween::DOFade(*banner, 0.0f, kFadeTime);
    banner->gameObject().SetActive(false);
  }
  if (engine::Text* label = infoText.get()) tween::DOFade(*label, 0.0f, kFadeTime);
}

}  // namespace game
