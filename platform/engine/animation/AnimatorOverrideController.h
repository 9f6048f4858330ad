// A controller that runs another controller's graph with some of its clips replaced, keyed by
// the original clip's name. Changes apply at once to animators already running it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"

namespace engine {

class AnimatorOverrideController final : public RuntimeAnimatorController {
 public:
  explicit AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> base);

  const AnimatorController& graph() const override { return base_->graph(); }
  AnimationClip ClipFor(const AnimationClip& original) const override;

  // Plays `clip` wherever the base plays the clip named `originalClipName`.
  void SetOverride(std::string originalClipName, AnimationClip clip);
  void ClearOverride(std::string_view originalClipName);
  std::optional<AnimationClip> GetOverride(std::string_view originalClipName) const;

 private:
  std::shared_ptr<const RuntimeAnimatorController> base_;
  std::map<std::string, AnimationClip, std::less<>> overrides_;
};

}  // namespace engine
