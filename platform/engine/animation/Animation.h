// The legacy animation component: named clips played one at a time on the scaled clock. A clip
// playing once stops at its end; a looping one wraps. Enabling it plays the default clip when
// `playAutomatically` is set; a disabled animation holds where it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/objects/SimulatedComponent.h"

namespace engine {

class Animation : public SimulatedComponent {
 public:
  // Adds or replaces a clip of the same name.
  void AddClip(AnimationClip clip);
  std::optional<AnimationClip> GetClip(std::string_view name) const;
  int GetClipCount() const { return static_cast<int>(clips_.size()); }
  // The default clip (also added to the clips).
  const std::optional<AnimationClip>& clip() const { return clip_; }
  void SetClip(std::optional<AnimationClip> clip);
  bool playAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

  // From the start; false (logged) without such a clip.
  bool Play();
  bool Play(std::string_view name);
  void Stop();

  bool isPlaying() const { return !playing_.empty(); }
  bool IsPlaying(std::string_view name) const { return !playing_.empty() && playing_ == name; }
  // The clip playing, empty when none.
  const std::string& playingClipName() const { return playing_; }
  float time() const { return time_; }

 protected:
  void OnEnable() override;
  void Simulate() override;

 private:
  std::vector<AnimationClip> clips_;
  std::optional<AnimationClip> clip_;
  bool playAutomatically_ = true;
  std::string playing_;
  float time_ = 0.0f;
};

}  // namespace engine
