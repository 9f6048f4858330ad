// Curtain halves placed from their animation's clip and time.
#include "core/ui/CurtainMotion.h"

#include <algorithm>

#include "core/app/SceneTransManager.h"
#include "tween/Easing.h"

namespace game {

float CurtainMotion::Closed() const {
  if (!animation) return 0.0f;
  const std::string& clip = animation->isPlaying() ? animation->playingClipName() : lastClip_;
  float t = 1.0f;
  if (animation->isPlaying()) {
    const auto playing = animation->GetClip(clip);
    t = playing && playing->length > 0.0f ? std::clamp(animation->time() / playing->length, 0.0f, 1.0f) : 1.0f;
  }
  const float eased = tween::Easing::Evaluate(tween::Ease::InOutSine, t);
  if (clip == SceneTransManager::kCurtainClose) return eased;
  if (clip == SceneTransManager::kCurtainOpen) return 1.0f - eased;
  return 0.0f;
}

void CurtainMotion::Apply() {
  if (animation && animation->isPlaying()) lastClip_ = animation->playingClipName();
  if (!half) return;
  // Each half is half a screen wide and slides in from beyond its own edge.
  const float c = Closed();
  if (side == Side::Left) {
    half->SetAnchors({-0.5f + 0.5f * c, 0.0f}, {0.5f * c, 1.0f});
  } else {
    half->SetAnchors({1.0f - 0.5f * c, 0.0f}, {1.5f - 0.5f * c, 1.0f});
  }
  half->SetOffsetMin({0.0f, 0.0f});
  half->SetOffsetMax({0.0f, 0.0f});
}

}  // namespace game
