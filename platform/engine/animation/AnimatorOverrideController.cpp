// Clip replacement over a base controller (itself possibly an override).
#include "engine/animation/AnimatorOverrideController.h"

namespace engine {

// Swaps clips by name on top of a base controller. ClipFor asks the base first, which may hold
// replacements of its own, then looks in its own map, so the outermost override wins. A null base
// becomes an empty controller, which lets the other methods use base_ unchecked.
AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> base)
    : base_(std::move(base)) {
  if (!base_) base_ = std::make_shared<AnimatorController>();
}

AnimationClip AnimatorOverrideController::ClipFor(const AnimationClip& original) const {
  // Both levels search by the original's name, not by the name of the base's replacement: if the
  // base turns "walk" into "run", an override here must still be keyed "walk".
  const AnimationClip inner = base_->ClipFor(original);
  const auto it = overrides_.find(original.name);
  return it != overrides_.end() ? it->second : inner;
}

void AnimatorOverrideController::SetOverride(std::string originalClipName, AnimationClip clip) {
  overrides_.insert_or_assign(std::move(originalClipName), std::move(clip));
}

void AnimatorOverrideController::ClearOverride(std::string_view originalClipName) {
  const auto it = overrides_.find(originalClipName);
  if (it != overrides_.end()) overrides_.erase(it);
}

std::optional<AnimationClip> AnimatorOverrideController::GetOverride(std::string_view originalClipName) const {
  const auto it = overrides_.find(originalClipName);
  if (it == overrides_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
