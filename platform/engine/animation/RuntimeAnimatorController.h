// What an Animator runs: a state graph (AnimatorController) and the clips its states play,
// which an AnimatorOverrideController may replace.
#pragma once

#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

class AnimatorController;

class RuntimeAnimatorController {
 public:
  virtual ~RuntimeAnimatorController() = default;

  virtual const AnimatorController& graph() const = 0;
  // The clip a state plays instead of its own one.
  virtual AnimationClip ClipFor(const AnimationClip& original) const { return original; }
  // The clips of every state, as played (overrides applied), in state order.
  std::vector<AnimationClip> animationClips() const;
};

}  // namespace engine
