// A loading tip's alpha from its hide clip.
#include "core/ui/LoadingTipMotion.h"

#include <algorithm>

#include "core/app/SceneTransManager.h"

namespace game {

void LoadingTipMotion::Apply() {
  if (!animation || !group || !animation->IsPlaying(SceneTransManager::kHideTipClip)) return;
  const auto clip = animation->GetClip(SceneTransManager::kHideTipClip);
  const float t = clip && clip->length > 0.0f ? std::clamp(animation->time() / clip->length, 0.0f, 1.0f) : 1.0f;
  group->SetAlpha(1.0f - t);
}

}  // namespace game
