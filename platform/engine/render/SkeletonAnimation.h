// A skeletal animation (a figure whose named animations come with its data): the animation
// playing on each track, its track time on the scaled clock, and the valid flag that switches
// the figure's own drawing off while something else sets its colours.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationWrap.h"
#include "engine/objects/SimulatedComponent.h"

namespace engine {

class SkeletonAnimation : public SimulatedComponent {
 public:
  // The figure's animations and their lengths in seconds (from its data).
  void SetAnimations(std::map<std::string, float, std::less<>> lengths);
  std::vector<std::string> animationNames() const;
  bool HasAnimation(std::string_view name) const { return lengths_.contains(name); }

  // Starts the named animation on a track from its beginning; an unknown name is logged and
  // leaves the track as it was.
  bool SetAnimation(int track, std::string_view name, AnimationWrap wrap);
  // The animation of track 0, empty when none.
  std::string AnimationName() const { return AnimationName(0); }
  std::string AnimationName(int track) const;
  float TrackTime(int track) const;
  // A track playing once that has reached the end of its animation.
  bool IsComplete(int track) const;
  void ClearTrack(int track);
  void ClearTracks() { tracks_.clear(); }

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  bool valid() const { return valid_; }
  void SetValid(bool valid) { valid_ = valid; }

 protected:
  void Simulate() override;

 private:
  struct Track {
    std::string name;
    AnimationWrap wrap = AnimationWrap::Once;
    float time = 0.0f;
  };
  std::map<std::string, float, std::less<>> lengths_;
  std::map<int, Track> tracks_;
  float timeScale_ = 1.0f;
  bool valid_ = true;
};

}  // namespace engine
