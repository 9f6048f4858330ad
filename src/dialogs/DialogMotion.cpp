// Dialog alpha and panel scale from the animator's state.
#include "dialogs/DialogMotion.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "tween/Easing.h"

namespace game {

void DialogMotion::Apply() {
  float alpha = 1.0f;
  float scale = 1.0f;
  // A dialog that switches its animator off runs its own opening, fully shown.
  if (animator && animator->enabled()) {
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    const float t = std::clamp(state.normalizedTime, 0.0f, 1.0f);
    if (state.IsName(kHidden)) {
      alpha = 0.0f;
      scale = kHiddenScale;
    } else if (state.IsName(kShow)) {
      alpha = t;
      scale = engine::Mathf::LerpUnclamped(kHiddenScale, 1.0f, tween::Easing::Evaluate(tween::Ease::OutBack, t));
    } else if (state.IsName(kHide)) {
      alpha = 1.0f - t;
      scale = engine::Mathf::LerpUnclamped(1.0f, kHiddenScale, tween::Easing::Evaluate(tween::Ease::InBack, t));
    }
  }
  if (group) group->SetAlpha(alpha);
  if (panel) panel->SetLocalScale({scale, scale, 1.0f});
}

}  // namespace game
