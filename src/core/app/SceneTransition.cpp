// The fade mask's fixed-rate fades.
#include "core/app/SceneTransition.h"

#include <algorithm>
#include <string>

#include "core/log/DebugUtils.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/Waits.h"

namespace game {

void SceneTransition::Awake() {
  ClaimInstance();
  if (!maskTransform) maskTransform = transform().Find("Mask");
  if (!bg) {
    // Beside the mask or inside it, as the scene has it.
    engine::Transform* background = transform().Find("MaskBackground");
    if (background == nullptr) background = transform().Find("Mask/MaskBackground");
    if (background != nullptr) bg = background->gameObject().GetComponent<engine::Image>();
  }
}

void SceneTransition::PlayFadeOutAnim() {
  if (bg) DebugUtils::Log(DebugType::UI, "Transition bg transparency: " + std::to_string(bg->color().a));
  StartFade(TotalTrans, NoTrans);
}

void SceneTransition::PlayFadeInAnim() { StartFade(NoTrans, TotalTrans); }

void SceneTransition::StartFade(engine::Color from, engine::Color to) {
  // Two fades at once would undo each other's steps for ever.
  StopCoroutine(fade_);
  fade_ = StartCoroutine(Fade(from, to));
}

engine::Routine SceneTransition::Fade(engine::Color from, engine::Color to) {
  const bool rising = to.a > from.a;
  auto unfinished = [&] { return bg && (rising ? bg->color().a < to.a : bg->color().a > to.a); };
  if (transVelo <= 0.0f) {
    // A fade that never advances would hold the screen for good.
    engine::Debug::LogWarning("SceneTransition: transVelo is not positive; the fade ends at once");
    if (bg) bg->SetColor(to);
    co_return;
  }
  float t = 0.0f;
  float gathered = 0.0f;
  while (unfinished()) {
    bg->SetColor(engine::Color::Lerp(from, to, std::clamp(t, 0.0f, 1.0f)));
    t += transVelo * kFixedStep;
    while (gathered < kFixedStep) {
      co_await engine::NextFrame{};
      gathered += engine::Time::deltaTime();
    }
    gathered -= kFixedStep;
  }
}

}  // namespace game
